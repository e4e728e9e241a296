#include "html/text/place_set.h"

#include <cstring>

namespace talmiron {

place_set::place_set(host_link& host, position largest)
    : host_(host),
      words_(static_cast<std::uint64_t*>(take_block(host, (largest / word_bits + 1) * sizeof(std::uint64_t)))) {
    if (words_)
        std::memset(words_, 0, (largest / word_bits + 1) * sizeof(std::uint64_t));
}

void place_set::clear() {
    std::memset(words_, 0, used_ * sizeof(std::uint64_t));
    used_ = 0;
}

} // namespace talmiron

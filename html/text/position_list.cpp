#include "html/text/position_list.h"

#include <cstring>

namespace talmiron {

// Most texts change in few places, so the first block is small; doubling keeps the copies linear in all.
constexpr std::size_t first_capacity = 1024;

bool position_list::grow() {
    if (lost_)
        return false;
    const std::size_t capacity = std::max(first_capacity, capacity_ * 2);
    auto* places = static_cast<std::uint32_t*>(take_block(host_, capacity * sizeof(std::uint32_t)));
    if (places == nullptr) {
        lost_ = true;
        return false;
    }
    if (size_ > 0)
        std::memcpy(places, places_, size_ * sizeof(std::uint32_t));
    give_back(host_, places_);
    places_ = places;
    capacity_ = capacity;
    return true;
}

} // namespace talmiron

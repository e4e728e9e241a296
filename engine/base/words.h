// Eight bytes at a time, for passing quickly over text in which nothing happens. Only questions whose answer does not
// depend on the byte order are offered: callers look at single bytes once a word turns out to be of interest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace talmiron {

using word = std::uint64_t;
inline constexpr std::size_t word_size = sizeof(word);

inline word load_word(const char* bytes) {
    word value = 0;
    std::memcpy(&value, bytes, word_size);
    return value;
}

constexpr word repeated(char c) {
    return word{0x0101010101010101} * static_cast<std::uint8_t>(c);
}

constexpr bool has_zero_byte(word bytes) {
    return ((bytes - repeated('\x01')) & ~bytes & repeated('\x80')) != 0;
}

} // namespace talmiron

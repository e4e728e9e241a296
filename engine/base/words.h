// Eight bytes at a time, for passing quickly over text in which nothing happens. Only questions whose answer does not
// depend on the byte order are offered: callers look at single bytes once a word turns out to be of interest, or
// have the bytes that passed a test listed in the order of the text.
#pragma once

#include <bit>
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

// Tests of each byte on its own, which answer with the top bit of each byte that passes. No carry or borrow crosses
// from one byte into the next.
constexpr word bytes_equal_to(word bytes, char c) {
    bytes ^= repeated(c);
    return ~(((bytes & repeated('\x7f')) + repeated('\x7f')) | bytes) & repeated('\x80');
}

// For bounds of 1 to 127. A byte from 128 on passes none.
constexpr word bytes_within(word bytes, char low, char high) {
    const word low_seven = bytes & repeated('\x7f');
    const word at_least = low_seven + repeated(static_cast<char>(0x80 - low));
    const word at_most = repeated(static_cast<char>(0x80 + high)) - low_seven;
    return at_least & at_most & ~bytes & repeated('\x80');
}

constexpr word bytes_that_are_hex_digits(word bytes) {
    return bytes_within(bytes, '0', '9') | bytes_within(bytes | repeated(' '), 'a', 'f');
}

// The top bits of a test's answer for the eight bytes, as bits 0 to 7 in the order of the bytes in the text.
inline std::uint32_t passing_bytes(word tops) {
    if constexpr (std::endian::native == std::endian::big)
        tops = __builtin_bswap64(tops);
    // Each byte's bit goes to its own place in the top byte, and no two products meet.
    return static_cast<std::uint32_t>((tops >> 7) * word{0x0102040810204080} >> 56);
}

} // namespace talmiron

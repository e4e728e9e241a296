// Texts are views of bytes that somebody else owns, and carry no NUL at their end. A view with a null address is an
// absent text, which rules tell from an empty one. Nothing here throws or reads outside a view, so use these
// functions in place of string_view's substr, at, copy and compare, which would pull in the C++ runtime.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace talmiron {

using std::string_view;

// An offset into a text.
using position = std::size_t;
inline constexpr position not_found = string_view::npos;

// A text that is being rewritten in place. It only ever shrinks, and there is room for a NUL at data[size].
struct text_buffer {
    char* data = nullptr;
    std::size_t size = 0;

    constexpr operator string_view() const { return {data, size}; } // NOLINT(google-explicit-constructor)
};

constexpr bool present(string_view text) {
    return text.data() != nullptr;
}

// At most the first `count` bytes.
constexpr string_view head(string_view text, std::size_t count) {
    return {text.data(), std::min(count, text.size())};
}

// The bytes from `start` on; empty when it lies past the end.
constexpr string_view tail(string_view text, position start) {
    text.remove_prefix(std::min(start, text.size()));
    return text;
}

// The bytes from `start` up to, but without, `end`.
constexpr string_view slice(string_view text, position start, position end) {
    return tail(head(text, end), start);
}

// The byte at `at`, or NUL past the end.
constexpr char byte_at(string_view text, position at) {
    return at < text.size() ? text[at] : '\0';
}

constexpr bool starts_with(string_view text, string_view prefix) {
    return head(text, prefix.size()) == prefix;
}

// The first occurrence at or after `from`. Meant for our own short needles: the worst case grows with the product of
// both lengths, so needles taken from a document go through the multi-pattern pass.
position find(string_view text, string_view needle, position from = 0);
// The first start at or after `from` at which the first, the second and the last byte of the needle, which must not be
// empty, all fit. It takes a word of starts at a time.
position find_likely_start(string_view text, string_view needle, position from);

inline bool contains(string_view text, string_view needle) {
    return find(text, needle) != not_found;
}

constexpr std::uint8_t byte_value(char c) {
    return static_cast<std::uint8_t>(c);
}

// Both bounds are inclusive.
constexpr bool within(std::uint64_t value, std::uint64_t low, std::uint64_t high) {
    return value >= low && value <= high;
}

constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool is_lower(char c) {
    return c >= 'a' && c <= 'z';
}

constexpr bool is_upper(char c) {
    return c >= 'A' && c <= 'Z';
}

constexpr bool is_letter(char c) {
    return is_lower(c) || is_upper(c);
}

// Of normalised text, which has no capitals.
constexpr bool is_identifier_byte(char c) {
    return is_lower(c) || is_digit(c) || c == '_';
}

constexpr bool is_lower_hex_digit(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f');
}

constexpr char to_lower(char c) {
    return is_upper(c) ? static_cast<char>(c + ('a' - 'A')) : c;
}

constexpr bool is_hex_digit(char c) {
    return is_lower_hex_digit(to_lower(c));
}

constexpr bool starts_with_ignoring_case(string_view text, string_view lower_prefix) {
    return std::ranges::equal(head(text, lower_prefix.size()), lower_prefix, {}, to_lower);
}

// The length of the longest run of bytes that all pass the test.
template <class Test>
constexpr std::size_t longest_run(string_view text, Test belongs) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (const char c : text) {
        run = belongs(c) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

} // namespace talmiron

// Counts and runs of bytes in any text. Each is one pass over it, so these go last in a rule. Rules that count in the
// script text use these and not the histogram, which is taken before the text is final.
#pragma once

#include "html/text/measures.h"

namespace talmiron {

constexpr string_view last_bytes(string_view text, std::size_t count) {
    return tail(text, text.size() - std::min(count, text.size()));
}

constexpr string_view without_last(string_view text, std::size_t count) {
    return head(text, text.size() - std::min(count, text.size()));
}

// How many of the text's bytes are among `wanted`.
std::size_t count_bytes(string_view text, string_view wanted);

// The longest run of lower-case hex digits.
inline std::size_t hex_run(string_view text) {
    return str_find_asciihex(text);
}

// Pairs of hex digits of either case. Each pair counted takes up `step` bytes: 3 allows for a separator.
std::size_t count_hex_pairs(string_view text, std::size_t step);

// Escapes that begin with a backslash and an 'x'. Each takes up four bytes.
std::size_t count_hex_escapes(string_view text);

// Where the run of numeric data that begins at `start` ends. It takes in the digits, the punctuation and control bytes
// that sort before them, and the bytes outside ASCII, but ends at a NUL.
position end_of_numeric_data(string_view text, position start);

} // namespace talmiron

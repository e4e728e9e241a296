/*
 * Counts bytes and byte pairs and finds the end of a numeric run, each by a plain walk over the
 * given text with no state kept.
 */
#include "script/terms/byte_terms.h"

namespace talmiron {
namespace {

template <class Test>
std::size_t count_pairs(string_view text, std::size_t step, Test is_pair) {
    std::size_t pairs = 0;
    // Comparing at + 1 keeps both reads in range and ends at once on an empty text. With hex pairs
    // and a step of 3, "41,42" counts at 0, goes on at 3 and counts again, which makes 2.
    for (position at = 0; at + 1 < text.size();) {
        const bool counts = is_pair(text[at], text[at + 1]);
        pairs += counts ? 1 : 0;
        at += counts ? step : 1;
    }
    return pairs;
}

} // namespace

std::size_t count_bytes(string_view text, string_view wanted) {
    std::size_t total = 0;
    // A byte listed twice in wanted is counted twice.
    for (const char c : wanted)
        total += static_cast<std::size_t>(std::ranges::count(text, c));
    return total;
}

std::size_t count_hex_pairs(string_view text, std::size_t step) {
    return count_pairs(text, step, [](char high, char low) { return is_hex_digit(high) && is_hex_digit(low); });
}

std::size_t count_hex_escapes(string_view text) {
    return count_pairs(text, 4, [](char first, char second) { return first == '\\' && second == 'x'; });
}

position end_of_numeric_data(string_view text, position start) {
    position end = start;
    while (end < text.size() && text[end] != '\0' && !within(byte_value(text[end]), '9' + 1, 0x7F))
        ++end;
    return end;
}

} // namespace talmiron

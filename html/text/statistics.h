// Packed or scrambled script has a make-up that ordinary script lacks: digits, quotes and operators crowd out the
// letters, spaces vanish, rare letters pile up. These functions read that from the caller's histogram, mostly against
// the count of the letter e.
#pragma once

#include <array>
#include <cstdint>

namespace talmiron {

// How often each byte value occurs in a text.
using byte_histogram = std::array<std::uint32_t, 256>;

bool stat_has_many_numbers(const byte_histogram& counts);
bool stat_has_a_prominent_number(const byte_histogram& counts);

// "Calcs" are the bytes that expressions are built from: both quotes, both parentheses, '+', ';' and '='.
bool stat_has_many_calcs(const byte_histogram& counts);
bool stat_has_a_prominent_calc(const byte_histogram& counts);

bool stat_has_very_few_spaces(const byte_histogram& counts);

// Some lower-case letter is far rarer or far more common than it is in ordinary script.
bool stat_has_instable_chars(const byte_histogram& counts);

bool stat_has_many_punctuation_marks(const byte_histogram& counts);

// How many of the seven predicates above hold. Three of them hold for an empty text.
std::uint32_t statistical_anomalies(const byte_histogram& counts);

// The number of punctuation marks, of digits, and of occurrences of the most common byte.
std::uint32_t get_pmarks(const byte_histogram& counts);
std::uint32_t get_numbers(const byte_histogram& counts);
std::uint32_t get_promchar(const byte_histogram& counts);

} // namespace talmiron

/*
 * Scores a byte histogram against fixed proportions, with the letter e as the yardstick for most
 * of them, so no function needs the text itself or its length. The two group helpers do the
 * arithmetic over a set of characters, the predicates set the limits, and statistical_anomalies
 * adds up how many predicates hold. Nothing is kept between calls.
 */
#include "html/text/statistics.h"

#include "engine/base/text.h"

namespace talmiron {
namespace {

constexpr string_view digits = "0123456789";
constexpr string_view calcs = "\"'()+;=";
constexpr string_view punctuation = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
constexpr string_view small_letters = "abcdefghijklmnopqrstuvwxyz";
constexpr string_view capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// These are rare in ordinary script too.
constexpr string_view rare_letters = "jkqxz";

std::uint32_t count_of(const byte_histogram& counts, char c) {
    return counts[byte_value(c)];
}

std::uint32_t total(const byte_histogram& counts, string_view group) {
    std::uint32_t sum = 0;
    for (const char c : group)
        sum += count_of(counts, c);
    return sum;
}

bool has_a_prominent_member(const byte_histogram& counts, string_view group) {
    // The limit is inclusive, so without any e it falls to 0 and the test holds even if the group
    // does not occur.
    return std::ranges::any_of(group, [&](char c) { return count_of(counts, c) >= 10 * count_of(counts, 'e'); });
}

} // namespace

bool stat_has_many_numbers(const byte_histogram& counts) {
    // Strict, unlike the prominence test: with 5 e it takes 51 digits.
    return get_numbers(counts) > 10 * count_of(counts, 'e');
}

bool stat_has_a_prominent_number(const byte_histogram& counts) {
    return has_a_prominent_member(counts, digits);
}

bool stat_has_many_calcs(const byte_histogram& counts) {
    return total(counts, calcs) > 6 * count_of(counts, 'e');
}

bool stat_has_a_prominent_calc(const byte_histogram& counts) {
    return has_a_prominent_member(counts, calcs);
}

bool stat_has_very_few_spaces(const byte_histogram& counts) {
    return count_of(counts, 'e') >= 10 * count_of(counts, ' ');
}

bool stat_has_instable_chars(const byte_histogram& counts) {
    const std::uint32_t e = count_of(counts, 'e');
    return std::ranges::any_of(small_letters, [&](char letter) {
        const std::uint32_t count = count_of(counts, letter);
        // A letter seen 3 times is too rare only from 61 e on; one seen once or twice is not
        // judged.
        const bool too_rare = count > 2 && 20 * count < e && rare_letters.find(letter) == not_found;
        // With 11 e a letter must occur 221 times, and with 10 or fewer nothing is too common.
        const bool too_common = e > 10 && count > 20 * e && letter != 'x';
        return too_rare || too_common;
    });
}

bool stat_has_many_punctuation_marks(const byte_histogram& counts) {
    // Digits, spaces and bytes above 0x7F count on neither side.
    return get_pmarks(counts) > total(counts, small_letters) + total(counts, capitals);
}

std::uint32_t statistical_anomalies(const byte_histogram& counts) {
    const std::array anomalies = {
        stat_has_many_numbers(counts),           stat_has_a_prominent_number(counts), stat_has_many_calcs(counts),
        stat_has_a_prominent_calc(counts),       stat_has_very_few_spaces(counts),    stat_has_instable_chars(counts),
        stat_has_many_punctuation_marks(counts),
    };
    return static_cast<std::uint32_t>(std::ranges::count(anomalies, true));
}

std::uint32_t get_pmarks(const byte_histogram& counts) {
    return total(counts, punctuation);
}

std::uint32_t get_numbers(const byte_histogram& counts) {
    return total(counts, digits);
}

std::uint32_t get_promchar(const byte_histogram& counts) {
    return std::ranges::max(counts);
}

} // namespace talmiron

/*
 * Pins the bounds of the statistics that judge a text by how often its byte values occur. Sparse
 * character counts are spread into a full histogram, which goes to the yes-or-no checks or to the
 * total of anomalies; the sums over groups of bytes get a histogram filled by hand. The tests
 * share no state.
 */
#include "html/text/statistics.h"

#include "engine/base/text.h"

#include <gtest/gtest.h>

#include <map>

namespace talmiron {
namespace {

using byte_counts = std::map<char, std::uint32_t>;

byte_histogram histogram_of(const byte_counts& counts) {
    // The braces zero the array, so a byte that a case leaves out counts as absent.
    byte_histogram histogram{};
    for (const auto& [byte, count] : counts)
        histogram[byte_value(byte)] = count;
    return histogram;
}

TEST(statistics, each_predicate_turns_at_its_bound) {
    const struct {
        bool (*predicate)(const byte_histogram&);
        byte_counts holds, fails;
    } cases[] = {
        {stat_has_many_numbers, {{'e', 2}, {'0', 10}, {'9', 11}}, {{'e', 2}, {'0', 10}, {'9', 10}}},
        {stat_has_a_prominent_number, {{'e', 2}, {'9', 20}}, {{'e', 2}, {'0', 19}, {'9', 19}}},
        {stat_has_many_calcs, {{'e', 2}, {'"', 6}, {'=', 7}}, {{'e', 2}, {'"', 6}, {'=', 6}, {'-', 1}}},
        {stat_has_a_prominent_calc, {{'e', 2}, {';', 20}}, {{'e', 2}, {';', 19}, {'(', 19}}},
        {stat_has_very_few_spaces, {{'e', 20}, {' ', 2}}, {{'e', 19}, {' ', 2}}},
        {stat_has_instable_chars, {{'e', 100}, {'b', 4}}, {{'e', 100}, {'b', 5}, {'c', 2}, {'q', 3}, {'B', 3}}},
        {stat_has_instable_chars, {{'e', 11}, {'q', 221}}, {{'e', 11}, {'q', 220}, {'x', 221}}},
        {stat_has_instable_chars, {{'e', 11}, {'t', 999}}, {{'e', 10}, {'t', 999}}},
        {stat_has_many_punctuation_marks, {{'a', 1}, {'Z', 1}, {'~', 3}}, {{'a', 1}, {'Z', 1}, {'~', 2}}},
    };
    for (const auto& expected : cases) {
        // Gives the row's index in a failure. That works only because the loop binds by reference;
        // a copy would have an unrelated address.
        SCOPED_TRACE(&expected - cases);
        EXPECT_TRUE(expected.predicate(histogram_of(expected.holds)));
        EXPECT_FALSE(expected.predicate(histogram_of(expected.fails)));
    }
}

TEST(statistics, anomalies_are_counted) {
    EXPECT_EQ(statistical_anomalies({}), 3U);
    EXPECT_EQ(statistical_anomalies(histogram_of({{'e', 10}, {' ', 10}})), 0U);
    EXPECT_EQ(statistical_anomalies(histogram_of({{'e', 100}, {'b', 3}, {'1', 2000}, {'+', 2000}})), 7U);
}

TEST(statistics, sums_cover_their_groups) {
    byte_histogram counts{};
    counts.fill(1);
    // With the other bytes at 1, a sum equals the size of its group, while the highest count has
    // to come from the slot for 0xff.
    counts[0xff] = 7;
    EXPECT_EQ(get_pmarks(counts), 32U);
    EXPECT_EQ(get_numbers(counts), 10U);
    EXPECT_EQ(get_promchar(counts), 7U);
}

} // namespace
} // namespace talmiron

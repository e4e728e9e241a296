/*
 * Tests the pieces that rules are built from: distances between keywords in script text, and scans
 * over raw bytes. The position tests lay out keywords and filler, prepare the text and only then
 * search it; the byte tests call their functions directly on short literals.
 */
#include <gtest/gtest.h>

#include <random>

#include "script/prologue.h"
#include "script/terms/terms.h"
#include "tests/support/fixtures.h"

namespace talmiron::test {
namespace {

TEST(position_terms, no_distance_is_measured_to_a_missing_keyword_or_backwards) {
    // Keyword 12 starts at byte 50 and the text ends at 70, so the distance is exactly 50 and the
    // end is exactly 20 away.
    const page p = script_file(padded(kw({11}), 50) + padded(kw({12}), 20));
    prepare_script_text(p.s);
    const trail first = first_of(p.s, 11);
    const trail second = first_of(p.s, 12);
    const trail missing = first_of(p.s, 13);

    EXPECT_TRUE(apart(first, second, 50, 50));
    EXPECT_FALSE(apart(second, first, 0));
    EXPECT_FALSE(apart(first, missing, 0));
    EXPECT_FALSE(apart(missing, first, 0));
    EXPECT_FALSE(precedes(first, first));
    EXPECT_TRUE(near_end(p.s, second, 20));
    EXPECT_FALSE(near_end(p.s, second, 19));
    EXPECT_FALSE(near_end(p.s, missing, 1000));
}

TEST(position_terms, a_sequence_cursor_answers_like_a_fresh_search) {
    static constexpr tree_id ids[] = {11, 12, 11};
    std::mt19937 random(1); // NOLINT(cert-msc32-c, cert-msc51-cpp): a failure must be repeatable
    for (int round = 0; round < 50; ++round) {
        std::string text;
        while (text.size() < 600)
            text += kw({static_cast<tree_id>(11 + random() % 2)}) + filler(random() % 12);
        const page p = script_file(text);
        prepare_script_text(p.s);
        // One cursor serves the whole text. The start may stay put but never moves back, and a
        // fresh search is the yardstick at every step.
        sequence_cursor cursor(20, ids);
        for (position from = 0; from < text.size(); from += random() % 4)
            ASSERT_EQ(cursor.after(follow(p.s, from)).at, follow(p.s, from).then_within(20, ids).at) << text << from;
    }
}

TEST(byte_terms, a_counted_pair_takes_up_its_whole_step) {
    EXPECT_EQ(count_hex_pairs("4a,4B,zz,4c", 3), 3);
    EXPECT_EQ(count_hex_pairs("abcdef", 3), 2);
    EXPECT_EQ(count_hex_pairs("abcdef0", 2), 3);
    EXPECT_EQ(count_hex_pairs({}, 2), 0);
    // An escape takes four bytes whether or not digits follow: \x41, then \x\x as one, then the
    // final \x.
    EXPECT_EQ(count_hex_escapes(R"(\x41\x\x\y\x)"), 3);
}

TEST(byte_terms, numeric_data_takes_in_low_punctuation_and_high_bytes) {
    EXPECT_EQ(end_of_numeric_data("a9,\x80\xFF :0", 1), 6);
    EXPECT_EQ(end_of_numeric_data("1\x7F", 0), 1);
    EXPECT_EQ(end_of_numeric_data("12", 0), 2);
    // The explicit length keeps the bytes behind the NUL. The byte of value 1 passes, and the NUL
    // ends the data at 2.
    EXPECT_EQ(end_of_numeric_data(string_view("1\x01\0002", 4), 0), 2);
}

} // namespace
} // namespace talmiron::test

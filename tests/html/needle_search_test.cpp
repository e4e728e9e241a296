/*
 * Checks that a search for many needles at once reports, for each needle, the first haystack that
 * contains it and, if asked, where the match starts. Random rounds compare the three search
 * functions with one plain search per needle. Fixed cases then cover ignored bytes, very large
 * inputs and refused memory. Results are written into the needles themselves, while their texts
 * and the haystacks are only viewed and so must outlive the search.
 */
#include "html/document/needle_search.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/fixtures.h"

namespace talmiron::test {
namespace {

// Short haystacks take the lead's skips and the fallbacks' ends; long ones the table's lanes and their seams, where a
// later lane may see a needle before an earlier one does.
TEST(needle_search, agrees_with_one_search_for_each_pair) {
    // The fixed seed makes each run draw the same texts, so the round number in a failure message
    // is enough to reproduce it.
    std::mt19937 random(1);
    workspace space;
    for (int round = 0; round < 6000; ++round) {
        // Layout, haystack length and kind of search go by the round modulo 3, 4 and 5. These
        // share no factor, so each combination comes up once in 60 rounds, 100 times in all.
        const needle_layout layout =
            std::array{needle_layout::chosen, needle_layout::walk, needle_layout::table}[std::size_t(round) % 3];
        const std::size_t longest_haystack = round % 4 < 2 ? 20 : 400;
        // An alphabet of one to six bytes makes matches and near misses frequent. The length is
        // given because the literal contains a NUL byte.
        const string_view alphabet = head({"a\xff\0b\x80z", 6}, 1 + random() % 6);
        const auto random_text = [&](std::size_t longest) {
            std::string text(random() % (longest + 1), '\0');
            std::ranges::generate(text, [&] { return alphabet[random() % alphabet.size()]; });
            return text;
        };
        const auto sometimes_absent = [&](string_view text) { return random() % 8 == 0 ? string_view{} : text; };

        const std::string common_start = round % 2 == 0 ? "" : random_text(6);
        std::vector<std::string> needle_texts(random() % 20);
        std::vector<std::string> haystack_texts(random() % 5);
        std::vector<needle> needles;
        std::vector<string_view> haystacks;
        // The assignment yields the string inside needle_texts, so the view points there and not
        // at a temporary. That vector got its full size beforehand, so its strings do not move
        // while views to them exist.
        for (std::string& text : needle_texts)
            needles.push_back({sometimes_absent(text = common_start + random_text(6))});
        for (std::string& text : haystack_texts)
            haystacks.push_back(
                sometimes_absent(text = random_text(longest_haystack) + common_start + random_text(longest_haystack)));

        // Without the ignored byte, as the search is to see them.
        const char ignored = alphabet[random() % alphabet.size()];
        const bool ignoring = round % 5 == 1;
        // Holds the filtered copies that seen points into, and is sized first for the same reason.
        // The search itself still gets the unfiltered haystacks.
        std::vector<std::string> seen_texts(haystacks.size());
        std::vector<string_view> seen = haystacks;
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (ignoring && present(seen[i])) {
                std::erase(seen_texts[i] = seen[i], ignored);
                seen[i] = seen_texts[i];
            }
        const bool with_starts = round % 5 > 1;
        // Of each five rounds, one runs the plain search, one ignores a byte and three ask for
        // starts.
        ASSERT_TRUE(with_starts ? find_needle_starts(space.host, needles, haystacks, layout)
                    : ignoring  ? find_needles_ignoring(space.host, needles, haystacks, ignored, layout)
                                : find_needles(space.host, needles, haystacks, layout));
        for (const needle& n : needles) {
            const auto first = std::ranges::find_if(seen, [&](string_view h) { return contains(h, n.text); });
            ASSERT_EQ(n.first_haystack, first == seen.end() ? not_found : std::size_t(first - seen.begin()))
                << "round " << round;
            // Only the search for starts may fill in first_start; after the other two it must
            // still be not_found.
            ASSERT_EQ(n.first_start, with_starts && first != seen.end() ? find(*first, n.text) : not_found)
                << "round " << round;
        }
    }
    EXPECT_EQ(space.session.seen.blocks_held, 0U);
}

// Ignored bytes inside a match can carry it farther past the end of a lane than the needle is long.
TEST(needle_search, passes_over_the_ignored_byte_even_where_lanes_meet) {
    std::string text(4000, 'x');
    // The new piece is 2 + 50 + 2 = 54 bytes, just what it replaces, so the text stays 4000 long
    // and the gap of spaces begins at 1000.
    text.replace(998, 54, "ab" + std::string(50, ' ') + "cd");
    const string_view haystacks[] = {text};
    for (const needle_layout layout : {needle_layout::walk, needle_layout::table}) {
        // Only the haystack loses the ignored byte. A needle that contains it, such as "b c",
        // therefore matches nothing, although "ab  " stands in the text as written.
        needle needles[] = {{"abcd"}, {"b c"}, {"xabc"}, {"ab  "}};
        workspace space;
        ASSERT_TRUE(find_needles_ignoring(space.host, needles, haystacks, ' ', layout));
        EXPECT_EQ(needles[0].first_haystack, 0U);
        EXPECT_EQ(needles[1].first_haystack, not_found);
        EXPECT_EQ(needles[2].first_haystack, 0U);
        EXPECT_EQ(needles[3].first_haystack, not_found);
    }
}

// A search that reports each match, or starts afresh for each needle, would not finish.
TEST(needle_search, copes_with_huge_equal_and_nested_needles) {
    const std::string text = std::string(1'200'000, 'a') + "b";
    std::vector<needle> needles(50'000, {"aac"});
    for (std::size_t size = 1; size <= 1000; ++size)
        needles.push_back({head(text, size)});
    // Ends in the only b, so it can occur in the last haystack alone.
    needles.push_back({tail(text, 200'000)});
    const string_view haystacks[] = {head(text, 500), head(text, 1'200'000), text};

    workspace space;
    ASSERT_TRUE(find_needles(space.host, needles, haystacks));
    EXPECT_EQ(needles[0].first_haystack, not_found);
    // The needle at index 50'000 + k is k + 1 letters long. This one has 500 and just fits the
    // first haystack; the next has 501 and needs the second.
    EXPECT_EQ(needles[50'499].first_haystack, 0U);
    EXPECT_EQ(needles[50'500].first_haystack, 1U);
    EXPECT_EQ(needles.back().first_haystack, 2U);
    EXPECT_LT(space.session.seen.peak_bytes, 20U << 20);
}

TEST(needle_search, finds_nothing_and_keeps_nothing_when_memory_is_refused) {
    // Refusing the second request shows that the block obtained by the first is given back.
    for (const std::size_t nth : {1U, 2U}) {
        workspace space({.refuse_allocation = nth});
        needle needles[] = {{"a"}};
        const string_view haystacks[] = {"a"};
        EXPECT_FALSE(find_needles(space.host, needles, haystacks));
        EXPECT_EQ(needles[0].first_haystack, not_found);
        EXPECT_EQ(space.host.status, TALMIRON_OUT_OF_MEMORY);
        EXPECT_EQ(space.session.seen.blocks_held, 0U);
    }
}

} // namespace
} // namespace talmiron::test

/*
 * Compares the engine's keyword and substring searches with slow but plain ones, and pins down
 * their limits and their behaviour when memory is refused. For the tree, texts are added under
 * ids, the tree is finished, and a search then gives a record of positions per id, which the strs_
 * functions query. The fixture keyword_search does the same with the engine's ready-made tree. The
 * flat searcher looks for one keyword at a time in a flex_context. Random tests use fixed seeds,
 * so a failure comes back on the next run.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "tests/support/fixtures.h"

namespace talmiron::test {
namespace {

using positions = std::vector<std::uint32_t>;

// Few letters, so that texts and keywords overlap in every way.
std::string random_text(std::mt19937& random, std::size_t shortest, std::size_t longest, string_view letters = "ab") {
    // Both bounds are inclusive, and equal bounds give a text of exactly that size. The longest
    // must not be below the shortest, and letters must not be empty, or a remainder by zero or a
    // wrapped size follows.
    std::string text(shortest + random() % (longest - shortest + 1), '\0');
    for (char& c : text)
        c = letters[random() % letters.size()];
    return text;
}

positions occurrences(const strs_found* found, tree_id id) {
    const std::span all = strs_occurrences(found, id);
    return {all.begin(), all.end()};
}

// The sequence search as one would first write it: try every start.
position obvious_sequence(const strs_found* found, std::size_t span, position start, tree_ids ids) {
    // With ids {11, 12}, a span of 10, id 11 at 0 and 20 and id 12 at 26, the start at 0 reaches
    // 26 and is too wide, while the start at 20 needs only 6, so the answer is 26, the position of
    // the last id. The ids must not be empty, because front() is read.
    for (const position first : strs_occurrences(found, ids.front())) {
        position last = first;
        // Taking the nearest next position each time gives the shortest sequence from this start.
        // Once an id is missing, not_found is carried through, since adding 1 to it would wrap to
        // 0 and search from the beginning.
        for (const tree_id id : ids.subspan(1))
            last = last == not_found ? last : strs_find_pos_in_list(found, id, last + 1);
        if (first >= start && last != not_found && last - first <= span)
            return last;
    }
    return not_found;
}

struct keyword_search : testing::Test, workspace {
    const strs_found* search(std::string text) {
        // The fixture holds the text so that it outlives the argument. The next search replaces
        // it, so finish with one record before asking for another.
        searched = std::move(text);
        return strs_search_in_tree(searched, *engine().keywords.keyword_tree, pool);
    }

    std::string searched;
};

// The length of an id's last occurrence: the longest of its texts that occur at its last position.
std::size_t obvious_last_length(const std::string& text, const std::vector<std::string>& texts) {
    position last = 0;
    std::size_t length = 0;
    for (const std::string& keyword : texts) {
        const position at = text.rfind(keyword);
        // In "xabab" both "aba" and "abab" occur last at 1, so the longer one wins and the length
        // is 4. Starting from a length of 0 lets a keyword at position 0 count although it does
        // not lie beyond last.
        if (at != not_found && (at > last || (at == last && keyword.size() > length))) {
            last = at;
            length = keyword.size();
        }
    }
    return length;
}

TEST(keyword_tree, finds_what_a_plain_search_finds) {
    struct vocabulary {
        string_view letters;
        std::size_t longest;
        tree_id count;
        // Keywords that all begin so give a node as many children as there are letters, and a text made of pieces of
        // them holds near misses of every kind.
        string_view beginning;
    };
    // The length is given because the literal begins with a NUL, which would otherwise end it.
    // With the digits and letters this makes 42 different bytes.
    const std::string many_letters = std::string("\0\x01\x7F\x80\xC1\xFF", 6) + "0123456789abcdefghijklmnopqrstuvwxyz";
    const vocabulary vocabularies[] = {{"ab", 7, 20, ""},
                                       {string_view("a\xC1\0", 3), 7, 20, ""},
                                       {many_letters, 40, 120, "abc"},
                                       // Paths that go past eight bytes within a label and at its end.
                                       {"ab", 12, 40, ""}};
    // One generator runs through all the rounds, so a failing round can only be reproduced by
    // running those before it too.
    std::mt19937 random(1);
    for (int round = 0; round < 300; ++round) {
        const vocabulary& kind = vocabularies[static_cast<std::size_t>(round) % std::size(vocabularies)];
        workspace w;
        strs_tree& tree = *strs_create_tree(w.pool);
        // Every fifth id has a second text.
        std::vector<std::vector<std::string>> texts(kind.count);
        for (tree_id id = 0; id < kind.count; ++id) {
            for (int text = 0; text < (id % 5 == 0 ? 2 : 1); ++text) {
                // The tree refuses keywords of two bytes, so none here is shorter than three:
                // without a beginning at least 3 letters are drawn, and after "abc" at least 3 - 3
                // / 2 = 2, which makes five bytes.
                texts[id].push_back(std::string(kind.beginning) +
                                    random_text(random, 3 - kind.beginning.size() / 2, kind.longest, kind.letters));
                ASSERT_EQ(strs_add_string_to_tree(tree, texts[id].back(), id, w.pool), TALMIRON_OK);
            }
        }
        ASSERT_EQ(strs_finish_tree(tree, w.pool), TALMIRON_OK);
        // Every length around the end of a stretch, and some texts with more than a page of matches.
        const std::size_t size = round < 150 ? 200 + static_cast<std::size_t>(round) : 3 + random() % 1500;
        std::string text = random_text(random, size, size, kind.letters);
        // Keywords cut short, and keywords with one byte changed.
        for (std::size_t at = 0; !kind.beginning.empty() && at < size; at += random() % 30) {
            std::string piece = texts[random() % kind.count].front();
            if (random() % 2 == 0)
                piece.resize(1 + random() % piece.size());
            else
                piece[random() % piece.size()] = kind.letters[random() % kind.letters.size()];
            // Inserting makes the text longer than size, but the loop is bound by the size first
            // drawn, so it ends and the insertion point is always inside the text.
            text.insert(at, piece);
        }
        const strs_found* found = strs_search_in_tree(text, tree, w.pool);
        for (tree_id id = 0; id < kind.count; ++id) {
            positions expected;
            // Moving on by one byte after a match keeps overlapping ones: "aaa" is in "aaaa" at 0
            // and 1. If both texts of an id match at one place, that position is listed twice, as
            // the tree does, so duplicates must not be removed.
            for (const std::string& keyword : texts[id])
                for (position at = 0; (at = text.find(keyword, at)) != not_found; ++at)
                    expected.push_back(static_cast<std::uint32_t>(at));
            std::ranges::sort(expected);
            ASSERT_EQ(occurrences(found, id), expected) << round;
            ASSERT_EQ(strs_get_strlen_from_found(found, id), obvious_last_length(text, texts[id])) << round;
        }
    }
}

TEST(keyword_tree, lists_millions_of_matches_in_order_and_in_little_more_than_their_own_memory) {
    constexpr tree_id keywords = 20;
    constexpr std::uint32_t starts = 250'000;
    workspace w;
    strs_tree& tree = *strs_create_tree(w.pool);
    for (tree_id id = 0; id < keywords; ++id)
        ASSERT_EQ(strs_add_string_to_tree(tree, "aaa", id, w.pool), TALMIRON_OK);
    ASSERT_EQ(strs_finish_tree(tree, w.pool), TALMIRON_OK);
    // A keyword of three bytes fits at exactly starts places in starts + 2 bytes.
    const std::string text(starts + 2, 'a');
    const strs_found* found = strs_search_in_tree(text, tree, w.pool);

    positions expected(starts);
    std::iota(expected.begin(), expected.end(), 0U);
    for (tree_id id = 0; id < keywords; ++id)
        ASSERT_EQ(occurrences(found, id), expected) << id;
    // Twenty lists of 250,000 four-byte positions would come to 20,000,000 bytes. The limit is
    // 25,000,000 and covers the tree and the pool as well.
    EXPECT_LT(w.session.seen.peak_bytes, keywords * starts * 5);
}

// More starts than the search keeps while it counts, so it finds them again to place them.
TEST(keyword_tree, lists_a_flood_that_outgrows_what_is_kept_of_it) {
    // As four-byte positions these starts come to 18,000,000 bytes, so the limit at the end is
    // 38,971,520.
    constexpr std::uint32_t starts = 4'500'000;
    workspace w;
    strs_tree& tree = *strs_create_tree(w.pool);
    ASSERT_EQ(strs_add_string_to_tree(tree, "aaa", 1, w.pool), TALMIRON_OK);
    ASSERT_EQ(strs_finish_tree(tree, w.pool), TALMIRON_OK);
    const std::string text(starts + 2, 'a');
    const strs_found* found = strs_search_in_tree(text, tree, w.pool);

    positions expected(starts);
    std::iota(expected.begin(), expected.end(), 0U);
    EXPECT_EQ(occurrences(found, 1), expected);
    EXPECT_EQ(strs_get_strlen_from_found(found, 1), 3U);
    // The list, the sixteen megabytes kept of the flood before the search gave up keeping it, and a little more.
    EXPECT_LT(w.session.seen.peak_bytes, starts * 4 + (20U << 20U));
}

TEST(keyword_tree, keeps_positions_exact_across_long_gaps) {
    workspace w;
    strs_tree& tree = *strs_create_tree(w.pool);
    ASSERT_EQ(strs_add_string_to_tree(tree, "abc", 1, w.pool), TALMIRON_OK);
    ASSERT_EQ(strs_add_string_to_tree(tree, "abcd", 2, w.pool), TALMIRON_OK);
    ASSERT_EQ(strs_finish_tree(tree, w.pool), TALMIRON_OK);
    // The gaps between neighbours fall on both sides of 32, 256 and 65,536: 30, 31 and 32, then
    // 254, 255 and 256, later 65,405 and 65,537. An encoding of distances that slips at such a
    // border would shift the positions after it.
    const positions at = {0, 30, 61, 93, 100, 354, 609, 865, 65'636, 65'667, 131'072, 200'000, 265'537};
    std::string text(270'000, 'x');
    // Four bytes replace four, so nothing moves, and the smallest gap of 7 keeps the words apart.
    for (const std::uint32_t start : at)
        text.replace(start, 4, "abcd");
    const strs_found* found = strs_search_in_tree(text, tree, w.pool);
    EXPECT_EQ(occurrences(found, 1), at);
    EXPECT_EQ(occurrences(found, 2), at);
}

TEST(keyword_tree, ids_with_one_text_share_a_list_and_answer_as_if_each_had_its_own) {
    workspace w;
    strs_tree& tree = *strs_create_tree(w.pool);
    strs_add_string_to_tree(tree, "word", 1, w.pool, true);
    strs_add_string_to_tree(tree, "word", 2, w.pool);
    strs_add_string_to_tree(tree, "word", 3, w.pool, true);
    // Id 2 starts with the same text as the others and gets a second one only here, so it needs a
    // list of its own, while ids 1 and 3 can go on sharing theirs.
    strs_add_string_to_tree(tree, "other", 2, w.pool);
    strs_finish_tree(tree, w.pool);
    const strs_found* found = strs_search_in_tree("words other word", tree, w.pool);

    EXPECT_EQ(strs_occurrences(found, 3).data(), strs_occurrences(found, 1).data());
    EXPECT_EQ(occurrences(found, 3), (positions{0, 12}));
    EXPECT_EQ(occurrences(found, 2), (positions{0, 6, 12}));
    // The "word" at 0 has an s behind it, so only the one at 12 stands as a command.
    EXPECT_EQ(strs_find_command_pos_in_list(found, 3), 12U);
    EXPECT_EQ(strs_count_stringtypes(found), 3U);
    // Shared lists are counted for each id: 2 for id 1, 3 for id 2 and 2 for id 3.
    EXPECT_EQ(count_all_found_strings(found), 7U);
}

TEST(keyword_tree, refuses_a_keyword_of_two_bytes) {
    workspace w;
    EXPECT_EQ(strs_add_string_to_tree(*strs_create_tree(w.pool), "ab", 1, w.pool), TALMIRON_HOST_FAULT);
}

TEST_F(keyword_search, counts_an_id_once_for_each_of_its_entries) {
    const strs_found* found = search(kw({127}) + "{t670}{u670}");
    // Two entries of id 127 match at the same place, and each one counts.
    EXPECT_EQ(occurrences(found, 127), (positions{0, 0}));
    EXPECT_EQ(occurrences(found, 670), (positions{6, 12}));
    EXPECT_EQ(strs_count_stringtypes(found), 2U);
    EXPECT_EQ(count_all_found_strings(found), 4U);
}

TEST_F(keyword_search, takes_a_missing_record_as_empty) {
    EXPECT_EQ(search("ab"), nullptr);
    // A null record stands for no match as well as for a refused allocation. Only the host's
    // status tells them apart, and the queries below take either as empty.
    session.refuse_allocation(1);
    EXPECT_EQ(search(kw({11})), nullptr);
    EXPECT_EQ(host.status, TALMIRON_OUT_OF_MEMORY);

    EXPECT_FALSE(strs_find_in_list(nullptr, 11));
    EXPECT_FALSE(strs_find_multistring(nullptr, {11}));
    EXPECT_EQ(strs_find_command_pos_in_list(nullptr, 11), not_found);
    EXPECT_EQ(count_all_found_strings(nullptr) + strs_count_stringtypes(nullptr), 0U);
}

TEST_F(keyword_search, bounds_are_inclusive_and_the_two_spans_differ_by_one) {
    // Id 11 lies at 5 and 14, nine bytes apart, and a single 12 follows the second.
    const strs_found* found = search(filler(5) + padded(kw({11}), 9) + kw({11, 12}));
    EXPECT_EQ(strs_count_in_list(found, 11, 5, 14), 2U);
    EXPECT_FALSE(strs_find_in_list(found, 11, 6, 13));
    // An upper bound of 0 means no bound, so the occurrence at 14 is found.
    EXPECT_TRUE(strs_find_in_list(found, 11, 6, 0));
    // A distance of 9 needs a span of 10 here, but strs_find_multistring_pos_in_range already
    // accepts it with 9.
    EXPECT_TRUE(strs_find_multistring_in_range(found, 10, {11, 11}));
    EXPECT_FALSE(strs_find_multistring_in_range(found, 9, {11, 11}));
    EXPECT_EQ(strs_find_multistring_pos_in_range(found, 9, 0, {11, 11}), 14U);
    // An empty sequence ends just before its start, so 7 gives 6.
    EXPECT_EQ(strs_find_multistring_pos_in_range(found, 9, 7, {}), 6U);
    // A repeated id needs a second occurrence of its own, and the order of the ids counts.
    EXPECT_FALSE(strs_find_multistring(found, {12, 12}));
    EXPECT_FALSE(strs_find_multistring(found, {12, 11}));
}

TEST_F(keyword_search, sequences_skip_no_start_that_would_do) {
    std::mt19937 random(2);
    const auto random_id = [&] { return static_cast<tree_id>(11 + random() % 3); };
    for (int round = 0; round < 1000; ++round) {
        std::string text;
        // Only three ids share fifteen places, so most sequences have several starts to choose
        // from, and a search that gives up after the first one fails.
        for (int i = 0; i < 15; ++i)
            text += kw({random_id()}) + filler(random() % 8);
        const strs_found* found = search(text);
        std::vector<tree_id> ids(1 + random() % 4);
        std::ranges::generate(ids, random_id);
        const std::size_t span = random() % 50;
        const position start = random() % 60;
        ASSERT_EQ(strs_find_multistring_pos_in_range(found, span, start, ids),
                  obvious_sequence(found, span, start, ids))
            << text;
    }
}

TEST_F(keyword_search, a_command_has_no_letter_beside_it) {
    const std::string word = kw({11});
    EXPECT_EQ(strs_find_command_pos_in_list(search(word + " "), 11), 0U);
    // The word has 5 bytes, so it lies at 1, 7 and 14. The first has A before it and the second z
    // behind it. An underscore and the end of the text do not disqualify the third.
    EXPECT_EQ(strs_find_command_pos_in_list(search("A" + word + "1" + word + "z_" + word), 11), 14U);
    EXPECT_EQ(strs_find_command_pos_in_list(search(word + "Z"), 11), not_found);
}

TEST(substring_searches, agree_with_the_standard_library) {
    std::mt19937 random(3);
    for (int round = 0; round < 20000; ++round) {
        const string_view letters = round % 2 ? "ab" : "ab\xE4";
        const std::string pattern = random_text(random, 1, 12, letters);
        // Every third round puts the whole pattern into the text, so that matches are certain to
        // occur even for long patterns.
        std::string text = random_text(random, 0, 40, letters) + (round % 3 ? "" : pattern);
        text += random_text(random, 0, 9, letters);
        const position from = random() % 10;
        bm_tables tables;
        search_bm_ci_e_init_tmp(tables, pattern);

        ASSERT_EQ(talmiron::find(text, pattern, from), text.find(pattern, from)) << pattern << " in " << text;
        const position expected = text.find(pattern);
        ASSERT_EQ(search_bm_ci_e(text, tables, pattern), expected) << pattern << " in " << text;
        ASSERT_EQ(flex_search_ni(text, pattern), expected);
        // The expected position was taken from the text before this change, and it still holds
        // because the length stays the same. Only html_bm_BM has to match a against A here, so it
        // must run last.
        std::ranges::replace(text, 'a', 'A');
        ASSERT_EQ(html_bm_BM(pattern, text, tables), expected);
    }
}

TEST(flat_searcher, a_limit_confines_only_the_long_keywords) {
    const flex_context& flex = *engine().keywords.flex;
    const std::string text = filler(10) + flat({340, 389});
    // Keyword 340 takes the six bytes from 10 to 15, so a limit of 16 just admits it and 15 cuts
    // off its last byte. The short 389 is found at 16 in spite of a limit of 5.
    EXPECT_EQ(flex_search(flex, text, 340, 16), 10U);
    EXPECT_EQ(flex_search(flex, text, 340, 15), not_found);
    EXPECT_EQ(flex_search(flex, text, 389, 5), 16U);
    EXPECT_EQ(flex_search(flex, {}, 340), not_found);
}

// A keyword with a byte that a short text lacks is passed over; the answers stay those of a search for each. The texts
// mix pieces of keywords with bytes that share their class, and straddle the length below which texts are classified.
TEST(flat_searcher, a_search_for_any_agrees_with_one_for_each) {
    const flex_context& flex = *engine().keywords.flex;
    const std::vector<flat_id> vocabulary = {576, 590, 2516, 5, 55, 378, 1421};
    std::mt19937 random(4);
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        for (const std::size_t size = random() % 300; text.size() < size;) {
            const std::string piece = flat({vocabulary[random() % vocabulary.size()]});
            if (random() % 2)
                text += random() % 2 ? head(piece, random() % piece.size()) : tail(piece, random() % piece.size());
            else
                text += "{}f0123456789~;=:z"[random() % 18]; // ';' and '{', ':' and 'z' share a class
        }
        // An id may be drawn twice, which must not change the answer.
        std::vector<flat_id> wanted(1 + random() % 3);
        std::ranges::generate(wanted, [&] { return vocabulary[random() % vocabulary.size()]; });
        const bool expected =
            std::ranges::any_of(wanted, [&](flat_id k) { return flex_search(flex, text, k) != not_found; });
        ASSERT_EQ(strs_multi_strstr(flex, text, wanted), expected) << text;
    }
}

TEST(flat_searcher, a_refused_search_finds_nothing) {
    const std::string needle = "0123456789";
    bm_tables tables;
    search_bm_ci_e_init_tmp(tables, needle);
    // A view without data is refused, whereas an empty text is searched and gives not_found. A
    // needle of 256 bytes is refused too. flex_search_ni has no separate answer for a refusal.
    EXPECT_EQ(search_bm_ci_e({}, tables, needle), bm_refused);
    EXPECT_EQ(search_bm_ci_e(needle, tables, std::string(256, '0')), bm_refused);
    EXPECT_EQ(search_bm_ci_e("", tables, needle), not_found);
    EXPECT_EQ(flex_search_ni({}, needle), not_found);
}

TEST(flat_searcher, finds_a_keyword_without_its_tables_and_an_open_one_never) {
    workspace w;
    flex_context& flex = *flex_search_init(w.host);
    // The second allocation from here on is the one for the tables of 378, so the keyword still
    // loads and only its tables stay null.
    w.session.refuse_allocation(2);
    ASSERT_TRUE(load_flat_keyword(flex, flat_vocabulary[378]));
    // Keyword 379 is loaded with an empty text, so it is never found, not even in an empty text or
    // in one that holds its usual words.
    ASSERT_TRUE(load_flat_keyword(flex, {{}, 379}));
    ASSERT_EQ(flex.keywords[378].tables, nullptr);

    const std::string text = "x" + flat({378, 379});
    EXPECT_EQ(flex_search(flex, text, 378), 1U);
    EXPECT_EQ(flex_search(flex, text, 378, 2), 1U) << "a keyword without tables is searched to the end";
    EXPECT_EQ(flex_search(flex, text, 379), not_found);
    EXPECT_EQ(flex_search(flex, "", 379), not_found);
    // This frees the context that flex refers to, so flex must not be used afterwards.
    flex_search_terminate(flex);
    EXPECT_EQ(w.session.seen.blocks_held, 0U);
}

} // namespace
} // namespace talmiron::test

/*
 * Checks the questions that rules ask of a script: whether keywords occur, where, in what order
 * and how far apart. kw and flat spell keywords out from their numbers, in_page puts the text into
 * a script element, and the prepared page carries the text that the terms search. Small hand-made
 * scripts pin down the limits, while random ones are judged against plain string searches. Several
 * questions are put to the same page again, because an answer that draws on earlier searches must
 * equal a fresh one.
 */
#include "script/terms/terms.h"
#include "tests/html/text_samples.h"
#include "tests/script/scripts.h"

namespace talmiron::test {
namespace {

// A script with each keyword at its position.
std::string placed(std::initializer_list<std::pair<position, tree_id>> keywords) {
    // Positions count from the start of the script, not of the page. The text only grows at its
    // end, so the pairs must come in ascending order, with room for the keyword before.
    std::string text;
    for (const auto& [at, id] : keywords)
        text = padded(text, at) + kw({id});
    return in_page(text);
}

// Read as unsigned, level -1 would be the largest of all and pass. Cut to 32 bits, 0x1'0000'0080
// would become 128 and fall between 100 and 200; both of those limits are themselves inside.
TEST(script_gates, take_the_level_as_signed_and_the_size_as_64_bits) {
    EXPECT_FALSE(level(page("", {.level = -1}).s, 0));
    EXPECT_TRUE(level(page("", {.level = 0}).s, 0));
    for (const auto& [size, inside] :
         {std::pair<std::uint64_t, bool>{99, false}, {100, true}, {200, true}, {201, false}, {0x1'0000'0080, false}})
        EXPECT_EQ(size_within(page("", {.claimed_size = size}).s, 100, 200), inside) << size;
}

// The page yields html, title, closing title and closing body in this order, so title is listed
// twice. The list must match from the first tag on, which is why title alone fails.
TEST(script_gates, count_closing_tags_like_opening_ones) {
    const page p("<html><title></title></body>");
    EXPECT_TRUE(starts_with_tags(p.s, {tag::html, tag::title, tag::title, tag::body}));
    EXPECT_FALSE(starts_with_tags(p.s, {tag::html, tag::title, tag::title, tag::body, tag::p}));
    EXPECT_FALSE(starts_with_tags(p.s, {tag::title}));
    // Objects are numbered from 1: the fourth is the closing body tag. A number beyond the last
    // object gives a null pointer.
    EXPECT_TRUE(is_closing(nth_object(p.s, 4), tag::body));
    EXPECT_EQ(nth_object(p.s, 6), nullptr);
    EXPECT_TRUE(has_tags(p.s, {tag::html, tag::body}));
    EXPECT_FALSE(has_tags(p.s, {tag::html, tag::a}));
    // One listed tag that is present is enough to refuse, even if it occurs only as a closing tag,
    // as body does here.
    EXPECT_FALSE(lacks_tags(p.s, {tag::a, tag::body}));
}

TEST(tree_terms, tell_all_from_any_and_none) {
    const prepared p(in_page(kw({11, 12, 11}) + "x"));
    EXPECT_TRUE(has(p.s, {11, 12}) && has_any(p.s, {13, 12}) && lacks(p.s, {13, 14}));
    EXPECT_FALSE(has(p.s, {11, 13}) || has_any(p.s, {13, 14}) || lacks(p.s, {13, 12}));
    // Counts occurrences, whereas has is content with one of them.
    EXPECT_EQ(count(p.s, 11), 2U);
    // An x touches the pair on both sides and the two keywords touch each other, so neither stands
    // as a command, although the keyword itself is present.
    EXPECT_FALSE(has_command(prepared(in_page("x" + kw({11, 11}) + "x")).s, 11));
    EXPECT_TRUE(has_command(p.s, 11));
}

// With two bytes of text the negative question is true and the positive ones are false; a search
// for a position gives a trail that tests as false.
TEST(tree_terms, find_nothing_in_a_text_too_short_to_search) {
    const prepared p(in_page("ab"));
    EXPECT_TRUE(lacks(p.s, {11}));
    EXPECT_FALSE(has(p.s, {11}) || has_command(p.s, 11) || in_order(p.s, {11}) || first_of(p.s, 11));
}

TEST(tree_terms, a_trail_allows_one_byte_more_than_in_order) {
    // The keyword 11 at 0 is 120 bytes from 12, the one at 100 only 20. A search that gave up
    // after the first 11 would miss the pair.
    const prepared p(placed({{0, 11}, {100, 11}, {120, 12}}));
    // The distance of 20 must be less than the limit of in_order, so 21 passes and 20 fails.
    // sequence also accepts a distance equal to its limit, so 20 passes and 19 fails.
    EXPECT_TRUE(in_order(p.s, 21, {11, 12}));
    EXPECT_FALSE(in_order(p.s, 20, {11, 12}));
    EXPECT_EQ(sequence(p.s, 20, {11, 12}).at, 120U);
    EXPECT_FALSE(sequence(p.s, 19, {11, 12}));
    // Each number in the list uses up an occurrence of its own: there are two of 11 to be had, but
    // one of 12.
    EXPECT_TRUE(in_order(p.s, {11, 11, 12}));
    EXPECT_FALSE(in_order(p.s, {11, 12, 12}));
}

TEST(tree_terms, a_trail_looks_on_from_its_last_keyword_and_stays_lost) {
    const prepared p(placed({{0, 11}, {10, 12}, {50, 11}, {60, 12}, {90, 11}}));
    EXPECT_EQ(first_of(p.s, 11).at, 0U);
    // then looks behind the current match, so it goes from 0 to 50. After here the current match
    // itself counts again, which is why 12 is found at 10 once more.
    EXPECT_EQ(first_of(p.s, 11).then(11).at, 50U);
    EXPECT_EQ(first_of(p.s, 12).here().then(12).at, 10U);
    // follow starts a trail at a bare position and includes it: the first 11 is found at 50
    // itself, the second at 90.
    EXPECT_EQ(follow(p.s, 50).then_each({11, 11}).at, 90U);
    EXPECT_EQ(first_of(p.s, 12).then_command(12).at, 60U);
    EXPECT_EQ(nth_of(p.s, 3, 11).at, 90U);
    // The second run of 11 and 12 within 10 bytes is the one from 50 to 60, and the trail stands
    // on its last keyword.
    EXPECT_EQ(sequences(p.s, 2, 10, {11, 12}).at, 60U);

    // There are three occurrences of 11, so the fourth is lost. Further steps keep it lost instead
    // of starting over from the beginning, so a rule can chain steps without testing between them.
    const trail lost = nth_of(p.s, 4, 11);
    EXPECT_FALSE(lost || lost.then(11) || lost.here().then(11) || lost.then_each({11}) || lost.then_command(11));

    // From 10 to 50 is exactly 40, which satisfies both the lower and the upper limit. With the
    // trails swapped even a lower limit of 0 fails, since the order counts too.
    EXPECT_TRUE(apart(first_of(p.s, 12), nth_of(p.s, 2, 11), 40, 40));
    EXPECT_FALSE(apart(nth_of(p.s, 2, 11), first_of(p.s, 12), 0));
    // A match does not precede itself, and nothing precedes a lost trail.
    EXPECT_FALSE(precedes(first_of(p.s, 11), lost) || precedes(first_of(p.s, 11), first_of(p.s, 11)));
    // The distance to the end is measured from the start of the keyword, so the last keyword of a
    // text is as far from the end as it is long.
    EXPECT_TRUE(near_end(p.s, nth_of(p.s, 3, 11), kw({11}).size()));
    EXPECT_FALSE(near_end(p.s, nth_of(p.s, 3, 11), kw({11}).size() - 1) || near_end(p.s, lost, 1000));
}

// The cursors are asked at rising positions, and one cursor serves a whole script, so whatever it
// carries along must not change an answer. The dashes vary the gaps between keywords around the
// reach of 12.
TEST(script_cursors, answer_like_a_fresh_search) {
    const tree_id pair[] = {11, 12};
    const std::string tokens[] = {kw({11}), kw({12}), flat({30})};
    const auto scripts = text_samples::random_texts({tokens[0], tokens[1], tokens[2], "-", "-------"});
    for (const std::string& script : std::span(scripts).first(200)) {
        const prepared p(in_page(script));
        flat_cursor keyword(p.s, script, 30);
        sequence_cursor pairs(12, pair);
        // Runs one position past the end of the script, where the plain search gives not_found as
        // well.
        for (position at = 0; at <= script.size() + 1; ++at) {
            ASSERT_EQ(keyword.from(at), script.find(tokens[2], at)) << script;
            ASSERT_EQ(pairs.after(follow(p.s, at)).at, follow(p.s, at).then_within(12, pair).at) << script;
        }
    }
}

TEST(flat_terms, search_any_text) {
    const page p("");
    const std::string text = flat({30, 31, 30});
    // Starting at 1 passes over the keyword at 0, so the second 30 is found behind 30 and 31. A
    // start of not_found gives not_found, so the result of a failed search can be passed on.
    EXPECT_EQ(find_flat(p.s, text, 30, 1), flat({30, 31}).size());
    EXPECT_EQ(find_flat(p.s, text, 30, not_found), not_found);
    EXPECT_TRUE(contains_in_order(p.s, text, {31, 30}) && contains_times(p.s, text, 30, 2));
    // The text holds one 31, and from position 1 on only one 30 is left, so neither demand for two
    // is met.
    EXPECT_FALSE(contains_in_order(p.s, text, {31, 31}) || contains_times(p.s, text, 30, 2, 1));
    EXPECT_TRUE(contains_all(p.s, text, {31, 30}) && contains_any(p.s, text, {32, 31}));
    EXPECT_FALSE(contains_all(p.s, text, {31, 32}) || contains_none(p.s, text, {32, 31}));

    EXPECT_TRUE(begins_with(p.s, text, 30) && equals(p.s, flat({30}), 30) && begins_alike(p.s, text, 31, 3));
    // The text starts with all of keyword 30, yet ten equal bytes are refused: the number asked
    // for is not cut down to the length of the keyword.
    EXPECT_FALSE(begins_with(p.s, text, 31) || equals(p.s, text, 30) || begins_alike(p.s, text, 30, 10));
    EXPECT_FALSE(begins_with(p.s, head(text, 3), 30) || begins_with(p.s, {}, 30) || contains(p.s, {}, 30));
}

TEST(flat_terms, remember_each_keyword_on_its_own) {
    const prepared p(in_page(flat({30})));
    // The second time meets what the first left behind. The missing 31 must not make 30 count as
    // missing, nor the other way round.
    for (int time = 0; time < 2; ++time) {
        EXPECT_TRUE(has_flat(p.s, {30}) && has_any_flat(p.s, {31, 30}) && lacks_flat(p.s, {31, 32}));
        EXPECT_FALSE(has_flat(p.s, {30, 31}) || lacks_flat(p.s, {31, 30}));
    }
}

TEST(flat_terms, a_long_script_that_is_asked_for_many_keywords_gets_the_same_answers) {
    // The search takes two blocks on every target; whether the pool needs a new chunk first depends on the pointer
    // size.
    for (const std::size_t refused : {0U, 1U, 2U}) {
        // A new page for each refusal, so no answers are left over. The keywords stand at both
        // ends of the filler, and the refusal is set only after the page has been prepared.
        prepared p(in_page(flat({30}) + filler(500'000) + flat({338, 600})));
        if (refused != 0)
            p.session.refuse_allocation(refused);
        // Asks for 350 numbers, three of which occur. The answers must be the same when an
        // allocation is refused; the refusal shows in the host's status alone.
        for (flat_id k = 0; k < 700; k += 2)
            EXPECT_EQ(has_flat(p.s, {k}), k == 30 || k == 338 || k == 600) << k;
        EXPECT_EQ(p.host.status, refused != 0 ? TALMIRON_OUT_OF_MEMORY : TALMIRON_OK);
        // Where each keyword first starts comes with the answers for all.
        const std::string text(script_text(p.s));
        // 31 does not occur and must give not_found. From position 1 the keyword 30 at the very
        // start is already passed.
        for (const flat_id k : std::initializer_list<flat_id>{30, 31, 338, 600})
            for (const position from : {position{0}, position{1}, text.size() - 3})
                EXPECT_EQ(find_flat(p.s, script_text(p.s), k, from), text.find(flat({k}), from)) << k << ' ' << from;
    }
}

TEST(flat_terms, a_dotted_chain_needs_its_segments_at_consecutive_dots) {
    // With how many matches lead to the chains: every one before a dot leads to it.
    const std::pair<std::string, std::size_t> cases[] = {
        {flat({30}) + "a" + flat({378}) + "b" + flat({382}), 1},
        {flat({30, 378}) + ".x" + flat({382}), 0},
        {flat({30, 378}), 0},
        {flat({31, 378, 382}), 0},
        {flat({30, 382, 31, 378, 382}), 1},
        {flat({30, 382, 30, 378, 382}), 0}, // only the retry keyword gets a second try
        {flat({30}) + text_samples::flood_of(flat({31})) + flat({382, 31, 378, 382}), 1},
        {flat({30, 31, 31, 378, 382}), 3},
        {flat({30, 382, 31, 31, 378, 382, 31, 378, 382}), 3},
    };
    // In {30, 382, 31, 31, 378, 382, 31, 378, 382} the start 30 meets the wrong segment, 382. The
    // two 31 before the next dot lead to one chain and the last 31 to another, which makes 3.
    for (const auto& [script, chains] : cases) {
        const prepared p(in_page(script));
        EXPECT_EQ(has_dotted_chain(p.s, 30, 31, {378, 382}), chains > 0) << head(script, 80);
        EXPECT_EQ(dotted_chains(p.s, 30, 31, {378, 382}), chains) << head(script, 80);
    }
}

// Searches of the final script remember their previous answers, and list a keyword's matches once they have searched
// more than the whole text, so the later rounds and the questions in no order ask what the earlier ones left.
TEST(flat_terms, searches_of_the_script_answer_like_fresh_ones) {
    const flat_id keywords[] = {30, 31, 378, 382};
    const std::string tokens[] = {flat({30}), flat({31}), flat({378}), flat({382}), ".", "--"};
    std::mt19937 random(1);
    const auto scripts = text_samples::random_texts({tokens[0], tokens[1], tokens[2], tokens[3], tokens[4], tokens[5]});
    for (const std::string& script : std::span(scripts).first(400)) {
        const prepared p(in_page(script));
        const std::string text(script_text(p.s));
        // The nearest 31 at or behind a match decides for it, since a later one is only farther
        // away. The distance runs from start to start and may equal the reach.
        const auto pair_within = [&](std::size_t reach) {
            for (position a = text.find(tokens[0]); a != not_found; a = text.find(tokens[0], a + 1))
                if (const position b = text.find(tokens[1], a); b != not_found && b - a <= reach)
                    return true;
            return false;
        };
        const auto chain_at = [&](position dot) {
            for (const std::string& segment : {tokens[2], tokens[3]}) {
                // The test for not_found must come first, because compare throws when its position
                // lies beyond the end of the text.
                if (dot == not_found || text.compare(dot, segment.size(), segment) != 0)
                    return false;
                dot = text.find('.', dot + 1);
            }
            return true;
        };
        bool chain = false;
        for (position match = text.find(tokens[0]); match != not_found && !chain;) {
            // If the segments do not follow at this dot, the walk resumes with the first 31 at or
            // behind the dot; matches before it would lead to the same dot.
            const position dot = text.find('.', match + 1);
            chain = chain_at(dot);
            match = dot == not_found ? not_found : text.find(tokens[1], dot);
        }
        for (int round = 0; round < 3; ++round) {
            for (const std::size_t reach : {std::size_t{0}, std::size_t{7}, std::size_t{40}, SIZE_MAX})
                ASSERT_EQ(has_flat_pair(p.s, 30, 31, reach), pair_within(reach)) << text << ' ' << reach;
            ASSERT_EQ(has_dotted_chain(p.s, 30, 31, {378, 382}), chain) << text;
        }
        for (int question = 0; question < 40; ++question) {
            const std::size_t which = random() % 4;
            // About one question in sixteen starts at not_found; the others range up to one past
            // the end.
            const position from = random() % 16 == 0 ? not_found : random() % (text.size() + 2);
            // The question goes to the page's own script text, while the copy serves the plain
            // search.
            ASSERT_EQ(find_flat(p.s, script_text(p.s), keywords[which], from), text.find(tokens[which], from))
                << text << ' ' << which << ' ' << from;
        }
    }
    // A keyword whose first and last bytes stand close together throughout, so that each eight bytes hold several
    // starts to try when its matches are listed.
    const std::string dense = flat({338});
    for (const std::string& script : text_samples::random_texts({dense, dense.substr(0, 1), dense.substr(1, 1), "-"})) {
        const prepared p(in_page(script));
        const std::string text(script_text(p.s));
        for (int question = 0; question < 8; ++question) {
            const position from = random() % (text.size() + 1);
            ASSERT_EQ(find_flat(p.s, script_text(p.s), 338, from), text.find(dense, from)) << text << ' ' << from;
        }
    }
}

// Walks that go over a long text again, each from a little before where the one before began, search only the gaps
// between their questions and the earlier ones; and answers that no longer fit give way without a wrong one.
TEST(flat_terms, searches_of_the_script_remember_several_answers) {
    std::string script;
    for (int i = 0; i < 6; ++i)
        script += filler(5'000) + flat({382});
    const prepared p(in_page(script));
    const std::string text(script_text(p.s));
    const auto walk = [&](position step) {
        // Each question starts step bytes behind the start of the last match, until a search finds
        // nothing.
        for (position from = 0, at = 0; at != not_found; from = at + step) {
            at = find_flat(p.s, script_text(p.s), 382, from);
            ASSERT_EQ(at, text.find(flat({382}), from)) << from;
        }
    };
    walk(2);
    const std::uint64_t first_walk = p.s.doc.script_bytes_searched;
    // After each of the six matches this walk starts one byte earlier than the first walk did.
    // Only those small gaps are new, so it must stay under 100 bytes in a text of more than
    // 30,000.
    walk(1);
    EXPECT_LT(p.s.doc.script_bytes_searched - first_walk, 100U);

    std::mt19937 random(3);
    for (int question = 0; question < 200; ++question) {
        const position from = random() % (text.size() + 1);
        ASSERT_EQ(find_flat(p.s, script_text(p.s), 382, from), text.find(flat({382}), from)) << from;
    }
}

// The terms answer from the chains' segments which dots the walk would pass, without the walk: they must count as the
// walk does, on random scripts, and again once the searches remember their answers.
TEST(flat_terms, dotted_chains_answer_as_the_walk_through_them_does) {
    const std::vector<flat_id> ids = {30, 31, 378, 382};
    const auto token = [](flat_id k) { return flat({k}); };
    // Each chain that the walk meets, and how many matches lead to it.
    const auto plain_walk = [&](const std::string& text, flat_id start, flat_id retry, std::vector<flat_id> segments) {
        std::size_t chains = 0;
        for (position match = text.find(token(start)); match != not_found;) {
            position dot = text.find('.', match + 1);
            // Kept because dot moves on through the segments, while both the count and the next
            // try depend on the first dot.
            const position first_dot = dot;
            bool follows = true;
            for (std::size_t i = 0; i < segments.size() && follows; ++i) {
                if (i > 0)
                    dot = text.find('.', dot + 1);
                follows = dot != not_found && text.compare(dot, token(segments[i]).size(), token(segments[i])) == 0;
            }
            // Every retry match before the first dot leads to the same chain and is counted. The
            // loop stops at the first one at or behind that dot, where the walk goes on; not_found
            // is the largest position and ends it too.
            for (; follows && match < first_dot; match = text.find(token(retry), match + 1))
                ++chains;
            if (!follows)
                match = first_dot == not_found ? not_found : text.find(token(retry), first_dot);
        }
        return chains;
    };
    // Several walks use a segment as their start or retry keyword, or repeat a segment. With 378
    // as start, the match is itself at a dot, so the chain is looked for from the next dot on.
    const std::vector<std::tuple<flat_id, flat_id, std::vector<flat_id>>> walks = {
        {378, 378, {378, 382}}, {378, 378, {382, 378}}, {30, 31, {378, 382, 382}}, {31, 30, {30, 378}},
        {378, 378, {378, 30}},  {378, 378, {382}},      {30, 378, {378, 382}},     {31, 378, {382, 378, 378}},
        {30, 31, {378}},        {382, 31, {378, 378}}};
    std::mt19937 random(2);
    for (int round = 0; round < 60; ++round) {
        std::string script;
        while (script.size() < 12'000) {
            const std::size_t piece = random() % 9;
            // Pieces 0 to 3 are keywords. Pieces 4 to 7 give ".", ".-", ".-x" and ".-x-"; piece 8
            // asks for five bytes and gets the same four as 7.
            script += piece < ids.size() ? token(ids[piece]) : std::string(".-x-").substr(0, piece - ids.size() + 1);
        }
        const prepared p(in_page(script));
        const std::string text(script_text(p.s));
        for (int time = 0; time < 2; ++time)
            for (const auto& [start, retry, segments] : walks) {
                const std::size_t chains = plain_walk(text, start, retry, segments);
                const flat_ids chain(segments.data(), segments.size());
                ASSERT_EQ(has_dotted_chain(p.s, start, retry, chain), chains > 0) << round << ' ' << start;
                ASSERT_EQ(dotted_chains(p.s, start, retry, chain), chains) << round << ' ' << start;
            }
    }
    // Chains that only the end of a long walk holds, or that lacks a segment.
    std::string walk;
    // Each 378 leads to another 378, but the dot after that is a 378 again instead of 382. So only
    // the very end can complete the chain.
    for (int i = 0; i < 1000; ++i)
        walk += token(378) + "-";
    for (const auto& [script, holds] : {std::pair{walk + token(378) + token(382), true}, {walk + token(378), false}}) {
        const prepared p(in_page(script));
        for (int time = 0; time < 2; ++time)
            EXPECT_EQ(has_dotted_chain(p.s, 378, 378, {378, 382}), holds);
    }
}

// Where spaces are few, only the stretches near them are searched; where they are many, all of the text is. Both
// must answer as a search of the text with its spaces taken out.
TEST(flat_terms, the_search_without_spaces_finds_what_a_search_of_the_spaceless_text_finds) {
    const std::string a = flat({30});
    const std::string b = flat({31});
    const auto holds = [&](std::string script) {
        // The script is taken by value because the spaces are erased from it.
        std::erase(script, ' ');
        return script.find(a) != not_found || script.find(b) != not_found;
    };
    const auto answer = [](const std::string& script) {
        const prepared p(in_page(script));
        return has_any_flat_without_spaces(p.s, {30, 31});
    };
    // A keyword broken by runs of spaces in one or two places, amid few spaces or many.
    const std::string few(600, 'x');
    const std::string many = text_samples::flood_of("x ").substr(0, 600);
    for (std::size_t i = 1; i < a.size(); ++i) {
        // With j equal to i the middle part is empty and the second run is left out, so the
        // keyword is broken in one place only.
        for (std::size_t j = i; j < a.size(); ++j) {
            for (const std::string run : {" ", "      "}) {
                const std::string broken = a.substr(0, i) + run + a.substr(i, j - i) + (j > i ? run : "") + a.substr(j);
                // The last form lacks the final byte of the keyword, a near miss amid few spaces.
                for (const std::string& script : {few + broken + few, broken + few, few + broken, many + broken,
                                                  few + broken.substr(0, broken.size() - 1) + few})
                    ASSERT_EQ(answer(script), holds(script)) << script;
            }
        }
    }
    // The parts of the keyword can meet directly or across spaces, so random texts hold whole,
    // broken and incomplete keywords.
    const std::vector<std::string> pieces = {
        a.substr(0, 1), a.substr(1), a.substr(0, a.size() - 1), a.substr(a.size() - 1), b, " ", "   ", "x", few};
    text_samples::expect_agreement_on_random_texts(pieces, answer, holds);
}

TEST(flat_terms, the_search_without_spaces_gives_its_memory_back_and_may_be_refused) {
    const std::string script = flat({30}).insert(2, " ");
    prepared p(in_page(script));
    // Taken after the page is prepared, so the comparison below covers the two searches alone, one
    // that finds a keyword and one that does not.
    const std::size_t blocks = p.session.seen.blocks_held;
    EXPECT_TRUE(has_any_flat_without_spaces(p.s, {31, 30}));
    EXPECT_FALSE(has_any_flat_without_spaces(p.s, {31}));
    EXPECT_EQ(p.session.seen.blocks_held, blocks);
    EXPECT_EQ(script_text(p.s), script);

    // The keyword is there, but without memory the answer is false; only the host's status tells
    // this from a true absence.
    p.session.refuse_allocation(1);
    EXPECT_FALSE(has_any_flat_without_spaces(p.s, {30}));
    EXPECT_NE(p.host.status, TALMIRON_OK);
}

TEST(byte_terms, step_over_what_they_have_counted) {
    EXPECT_EQ(count_hex_pairs("a1B2c3-d", 2), 3U);
    // The second argument is how far to move on after a pair. With 2 the pairs are a1, B2 and c3;
    // with 3 they are a1 and 2c, and -d is none.
    EXPECT_EQ(count_hex_pairs("a1B2c3-d", 3), 2U);
    EXPECT_EQ(count_hex_escapes(R"(\x\x\x41\x)"), 3U);
    // From index 1 the digits, comma, space and the byte 0xff are passed over, and the colon at 6
    // ends the run. Without such an end the result is the length of the text.
    EXPECT_EQ(end_of_numeric_data("a12, \xff:3", 1), 6U);
    EXPECT_EQ(end_of_numeric_data("a12", 1), 3U);
}

TEST(snippet_terms, judge_each_snippet_alone_and_undecoded) {
    const prepared p("<b onclick='" + flat({30}) + "'>" + in_page(flat({31}) + "%2d" + flat({32})));
    // The three bytes are those of %2d as written; decoded it would be a single byte and the size
    // would not fit.
    const std::size_t size = flat({31, 32}).size() + 3;
    EXPECT_TRUE(snippet_holds(p.s, size, size, {31, 32}));
    // 30 is in the event handler and 31 in the script element. No single snippet holds both,
    // whatever its size.
    EXPECT_FALSE(snippet_holds(p.s, 0, size - 1, {31}) || snippet_holds(p.s, 0, unlimited, {30, 31}));

    text_test* const has_escape = [](const scan&, string_view text) { return contains(text, "%"); };
    EXPECT_TRUE(some_snippet(p.s, 0, size, has_escape));
    EXPECT_FALSE(some_snippet(p.s, size + 1, unlimited, has_escape));
    // The handler on the b tag comes first but has no percent sign, so the owner is that of the
    // first snippet to pass the test.
    EXPECT_EQ(owner_of_first_snippet(p.s, has_escape), first_tag(p.s, tag::script));
}

TEST(element_terms, the_first_named_element_chooses_the_snippet) {
    const prepared p("<div id='absent'><div id='late'><div id='early'><span id='other'>" + in_page("early") +
                     in_page("late;1") + in_page("late;2"));
    element_test* const is_div = [](const scan&, const html_object& object) { return object.tag_id == tag::div; };
    element_test* const is_span = [](const scan&, const html_object& object) { return object.tag_id == tag::span; };
    // No script names the first div, so the second one decides. Its first snippet is late;1,
    // although the snippet that names the third div stands earlier in the page.
    EXPECT_EQ(snippet_naming_element(p.s, is_div), "late;1");
    EXPECT_TRUE(script_names_element(p.s, is_div));
    EXPECT_FALSE(script_names_element(p.s, is_span) || present(snippet_naming_element(p.s, is_span)));
}

} // namespace
} // namespace talmiron::test

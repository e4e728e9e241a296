#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "engine/hits/hit_list.h"
#include "script/prologue.h"
#include "script_rules/rule_sets.h"
#include "tests/support/fixtures.h"

namespace talmiron::test {
namespace {

using ids = std::vector<std::uint32_t>;
using byte_counts = std::map<char, std::uint32_t>;

// A page after this set alone. Byte counts, when given, stand in for those of its script.
struct judged : page {
    explicit judged(std::string html, stand_in::options options = {}, const byte_counts& counts = {})
        : page(std::move(html), std::move(options)) {
        // The order matters: the text must be prepared before the rules read it, and the made-up
        // counts must go in between, so that preparation cannot overwrite them and the rules still
        // see them.
        prepare_script_text(s);
        if (!counts.empty())
            doc.char_histogram = {};
        // The histogram was cleared first, so a byte that is not listed counts as zero. byte_value
        // is needed because char may be signed, and '\xff' would then be a negative index.
        for (const auto& [byte, count] : counts)
            doc.char_histogram[byte_value(byte)] = count;
        script_crypt_rules(s);
    }
};

std::string script(const std::string& text) {
    return "<script>" + text + "</script>";
}

std::string times(std::size_t count, const std::string& text) {
    std::string joined;
    for (; count > 0; --count)
        joined += text;
    return joined;
}

// What hits 273, 266 and 270 look for.
std::string long_chain() {
    return kw({133, 122, 124, 123, 109}) + flat({384, 378, 378, 382, 383, 384, 378, 340});
}

std::string short_chain() {
    return kw({220, 221, 124, 123}) + flat({389, 388, 383, 382, 340});
}

std::string chain_270() {
    return kw({248, 122, 249, 109, 132}) + flat({378, 380, 379, 380, 340});
}

// The gaps are measured from start to start: 378 to 383, then 383 to 382. With 16 and 81 the last
// fragment begins at offset 97.
std::string spaced_chain(std::size_t first_gap, std::size_t second_gap) {
    return padded(flat({378}), first_gap) + padded(flat({383}), second_gap) + flat({382});
}

std::string spaced_chain_keywords() {
    return kw({253, 122, 124, 123, 78, 132});
}

TEST(obfuscation_rules, each_level_adds_its_own_rules) {
    const std::string html = script(kw({535, 490, 503}) + chain_270());
    // Hit 289 needs no level, 270 needs 0, 287 needs 2 and 288 needs 3. Level 1 adds nothing for
    // this text. The lists also fix the order in which the hits are added.
    const std::pair<int, ids> cases[] = {
        {-1, {289}}, {0, {270, 289}}, {1, {270, 289}}, {2, {270, 289, 287}}, {3, {270, 289, 287, 288}},
    };
    for (const auto& [level, expected] : cases)
        EXPECT_EQ(judged(html, {.level = level}).hit_ids(), expected) << level;
}

TEST(obfuscation_rules, some_rules_leave_containers_to_their_own_sets) {
    const std::string not_in_pdf = script(kw({590, 109, 1053, 1045, 643, 132, 122, 1181, 133}));
    EXPECT_TRUE(judged(not_in_pdf, {.origin = stand_in::swf_container()}).has_hit(298));
    EXPECT_FALSE(judged(not_in_pdf, {.origin = stand_in::pdf_container()}).has_hit(298));

    const std::string not_in_swf = script(kw({2, 343, 78, 933, 294}));
    EXPECT_TRUE(judged(not_in_swf, {.origin = stand_in::pdf_container()}).has_hit(319));
    EXPECT_FALSE(judged(not_in_swf, {.origin = stand_in::swf_container()}).has_hit(319));
}

TEST(obfuscation_rules, the_origin_is_asked_where_a_rule_tests_it) {
    const auto questions = [](const std::string& text, int level) {
        return judged(script(text), {.level = level}).session.seen.count(stand_in::query::get_container);
    };
    const std::string chain = kw({590, 1053, 1045, 643, 132, 122, 1181, 133, 109});
    // Keyword 612 rules the hit out, but the host has already been asked by then. Cutting 590 off
    // the front breaks the chain itself, and the question is not reached.
    EXPECT_EQ(questions(chain + kw({612}), 2), 1U) << "before the exclusions";
    EXPECT_EQ(questions(chain.substr(kw({590}).size()) + kw({612}), 2), 0U);

    const std::string keywords = kw({2, 78, 343, 933, 294});
    // The level is tested ahead of the origin, so level 1 asks nothing, while at level 2 the
    // question comes before the tallies that reject the text.
    EXPECT_EQ(questions(keywords + kw({643, 643}), 2), 1U) << "before the tallies";
    EXPECT_EQ(questions(keywords + kw({643, 643}), 1), 0U);
}

// Each time adds the hit again, which asks the host again.
TEST(obfuscation_rules, some_rules_act_once_for_each_match) {
    const auto asked = [](const std::string& html, std::uint32_t hit_id) {
        return judged(html).session.seen.count({stand_in::query::is_hit_locked, hit_id});
    };
    EXPECT_EQ(asked(script(long_chain() + long_chain()), 273), 2U);
    EXPECT_EQ(asked(script(times(2, short_chain())), 266), 1U) << "a later start is no match";
    // Fragment 378 can open the chain in place of 389, and a chain with this other start is acted
    // on separately, whereas a repeat of the same start is not.
    EXPECT_EQ(asked(script(short_chain() + flat({378, 388, 383, 382, 340})), 266), 2U);
    EXPECT_EQ(asked(script("0x" + spaced_chain_keywords() + times(2, spaced_chain(16, 81))), 274), 2U);
    const std::string after = script(kw({130, 343, 132, 122, 133, 124, 353, 66}));
    EXPECT_EQ(asked("<html></html>" + after + "</html>" + after, 283), 2U);
}

TEST(obfuscation_rules, a_chain_is_weighted_evidence_and_the_earliest_detection_names_the_page) {
    const judged chain(script(long_chain() + long_chain()));
    // The points cover a page that holds the chain twice, yet the detection stays unnamed. In the
    // next page the name therefore has to come from one of the hits that join 273.
    EXPECT_EQ(html_report_points(chain.doc), 93U);
    EXPECT_EQ(html_report_gen_detection(chain.doc), detection::unnamed);

    const judged both(script(kw({535}) + long_chain()), {.claimed_size = 20001});
    EXPECT_EQ(both.hit_ids(), (ids{273, 375, 289}));
    EXPECT_EQ(html_report_gen_detection(both.doc), detection::packed_page);
}

TEST(obfuscation_rules, an_exclusion_spares_the_flags_of_the_long_chain_but_not_those_of_the_short_one) {
    const judged long_one(script(long_chain() + kw({809})), {.claimed_size = 1300});
    EXPECT_FALSE(long_one.has_hit(273));
    // The flag is set although keyword 809 suppressed the hit, so for the long chain the exclusion
    // guards the hit and not the flag.
    EXPECT_TRUE(long_one.has_flag(8, 0x4000000));

    const judged short_one(script(short_chain() + kw({809})), {.claimed_size = 609});
    EXPECT_FALSE(short_one.has_hit(266));
    EXPECT_FALSE(short_one.has_flag(8, 0x4000));
    // Here the hit is missing because it is disabled, not excluded, and the flag is set. The flag
    // of the short chain thus follows the exclusion and not the presence of hit 266.
    EXPECT_TRUE(judged(script(short_chain()), {.disabled = {266}, .claimed_size = 609}).has_flag(8, 0x4000));
}

TEST(obfuscation_rules, rules_that_test_an_earlier_hit_go_off_with_it) {
    const std::string titled = "<html><head><title></title></head><body>" + script(chain_270());
    // The claimed size picks the later hit without a text of that length: the same titled page
    // gives 353 at 2501 and 352 at 84999, and the short chain gives 374 at 7501 and 376 at 5499.
    const struct {
        std::string html;
        std::uint64_t size;
        std::uint32_t earlier, later;
    } cases[] = {
        {titled, 2501, 270, 353},
        {titled, 84999, 270, 352},
        {script(short_chain()), 7501, 266, 374},
        {script(short_chain()), 5499, 266, 376},
    };
    for (const auto& [html, size, earlier, later] : cases) {
        EXPECT_EQ(judged(html, {.claimed_size = size}).hit_ids(), (ids{earlier, later}));
        EXPECT_EQ(judged(html, {.disabled = {earlier}, .claimed_size = size}).hit_ids(), ids{}) << later;
        EXPECT_FALSE(judged(html, {.level = -1, .claimed_size = size}).has_hit(later)) << later;
    }

    // These flags differ from the later hits above. They survive level -1, but are lost when the
    // earlier hit is disabled.
    EXPECT_TRUE(judged(script(long_chain()), {.level = -1, .claimed_size = 15501}).has_flag(10, 0x20));
    EXPECT_FALSE(judged(script(long_chain()), {.disabled = {273}, .claimed_size = 15501}).has_flag(10, 0x20));
    EXPECT_TRUE(judged(script(short_chain()), {.level = -1, .claimed_size = 6699}).has_flag(7, 0x40000));
    EXPECT_FALSE(judged(script(short_chain()), {.disabled = {266}, .claimed_size = 6699}).has_flag(7, 0x40000));
}

TEST(obfuscation_rules, scripts_outside_the_html_element) {
    const std::string before = script(long_chain());
    // The script must stand directly before the html tag: a single paragraph between them is
    // enough to lose the flag.
    EXPECT_TRUE(judged(before + "<html>").has_flag(9, 0x400));
    EXPECT_FALSE(judged(before + "<p><html>").has_flag(9, 0x400));
    EXPECT_FALSE(judged("<html>" + before + "</html>").has_flag(9, 0x400));

    const std::string after = script(kw({130, 343, 132, 122, 133, 124, 353, 66}));
    // What counts is the tag just before the script. A second closing html tag after the paragraph
    // restores the match, and without it the paragraph blocks it.
    EXPECT_TRUE(judged("<html></html><p></html>" + after).has_hit(283));
    EXPECT_FALSE(judged("<html></html><p>" + after).has_hit(283));
    EXPECT_FALSE(judged("<html>" + after + "</html>").has_hit(283));
}

TEST(obfuscation_rules, the_first_body_must_carry_all_three_attributes) {
    const std::string start = "<html><head>" + script(kw({78, 130, 343, 249, 253, 102, 184}));
    const std::string body = R"(<body style="a" onload="b" id="c">)";
    EXPECT_TRUE(judged(start + body, {.claimed_size = 3001}).has_hit(307));
    // The second body has all three attributes, but the first one lacks onload and decides alone.
    EXPECT_FALSE(judged(start + R"(<body style="a" id="c">)" + body, {.claimed_size = 3001}).has_hit(307));
    EXPECT_FALSE(judged(start, {.claimed_size = 3001}).has_hit(307));
}

TEST(obfuscation_rules, positioned_sequences_reach_their_whole_span) {
    // From the start of 78 to the start of 1181 there may be 30 bytes and no more, and the order
    // of the keywords is fixed.
    EXPECT_TRUE(judged(script(padded(kw({78}), 30) + kw({1181, 388}))).has_hit(208));
    EXPECT_FALSE(judged(script(padded(kw({78}), 31) + kw({1181, 388}))).has_hit(208));
    EXPECT_FALSE(judged(script(kw({78, 388, 1181}))).has_hit(208));

    const std::string start = kw({132, 132, 220, 78, 123, 78, 1181, 124});
    EXPECT_TRUE(judged("<iframe>" + script(padded(start, 400) + kw({78}))).has_hit(30));
    EXPECT_FALSE(judged("<iframe>" + script(padded(start, 401) + kw({78}))).has_hit(30));
}

TEST(obfuscation_rules, the_spaced_chain_keeps_its_distances) {
    // The first gap may be 16 to 24 bytes and the second 81 to 94. The rows with a dot spoil one
    // byte inside each gap, at offsets 10 and 50, so what fills a gap matters too. The cut to 100
    // bytes leaves just three of the last fragment, which starts at 97. A chain with a bad gap
    // does not hide a good one behind it.
    const std::pair<std::string, bool> cases[] = {
        {spaced_chain(16, 81), true},
        {spaced_chain(24, 94), true},
        {spaced_chain(15, 81), false},
        {spaced_chain(25, 81), false},
        {spaced_chain(16, 80), false},
        {spaced_chain(16, 95), false},
        {spaced_chain(15, 81) + spaced_chain(16, 81), true},
        {spaced_chain(16, 81).replace(10, 1, "."), false},
        {spaced_chain(16, 81).replace(50, 1, "."), false},
        {spaced_chain(16, 81).substr(0, 100), false},
    };
    for (const auto& [chain, fires] : cases)
        EXPECT_EQ(judged(script("0x" + spaced_chain_keywords() + chain)).has_hit(274), fires) << chain;
    // The same keywords and chain without the leading 0x do not fire, so the prefix is a condition
    // of its own.
    EXPECT_FALSE(judged(script(spaced_chain_keywords() + spaced_chain(16, 81))).has_hit(274));
}

TEST(obfuscation_rules, a_flood_of_chains_does_not_stall_the_set) {
    const std::string keywords = spaced_chain_keywords() + kw({133, 109, 248, 249, 263, 294, 2, 342, 126, 250});
    // Each unit is repeated up to about 1.2 million bytes, which gives the searches a possible
    // start at every copy. A search that rescans the rest of the text from each start would take
    // quadratic time here.
    for (const std::string& unit : {flat({378}), flat({384}), spaced_chain(16, 81)}) {
        const page flood(script(keywords + times(1'200'000 / unit.size(), unit)));
        prepare_script_text(flood.s);
        // The clock starts after the preparation, so the limit of ten seconds applies to the rules
        // alone.
        const auto start = std::chrono::steady_clock::now();
        script_crypt_rules(flood.s);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        // Even the complete spaced chains leave no hit, as the text has no 0x in front.
        EXPECT_EQ(flood.hit_ids(), ids{});
    }
}

TEST(obfuscation_rules, bytes_are_weighed_against_the_letter_e) {
    const std::string command = kw({78});
    const std::string carets = kw({130, 66, 53, 133, 122, 122, 353, 2, 293, 124});
    const std::string once_each = kw({2, 122, 78, 124, 123});
    // The limits fit multiples of the count of e. With e at 301, the quote needs 603, one more
    // than twice 301, and the other three need 302, one more than 301 itself.
    const byte_counts operators = {{'e', 301}, {'=', 302}, {'\'', 603}, {';', 302}, {'+', 302}};
    // Each of the counts is the lowest that will do.
    const struct {
        std::uint32_t hit;
        std::string text;
        std::uint32_t e;
        byte_counts counts;
    } cases[] = {
        {13, command, 301, operators},
        {19, carets, 149, {{'^', 50}}},
        {19, carets, 200, {{'^', 41}, {'7', 2001}}},
        {19, carets, 200, {{'^', 41}, {'+', 1201}}},
        {32, kw({2}), 2, {{'\x0c', 61}, {'\x11', 7}, {'\x1a', 23}, {'\x1b', 13}, {'\x1e', 31}}},
        {33, once_each, 2, {{'\x89', 61}}},
        {33, once_each, 2, {{'\xff', 61}}},
        {33, once_each, 2, {{'\xbe', 41}}},
    };
    for (const auto& expected : cases) {
        // The loop variable is a reference into the array, so the subtraction gives the row
        // number. With a copy the two pointers would not belong to the same array.
        SCOPED_TRACE(&expected - cases);
        byte_counts counts = expected.counts;
        counts['e'] = expected.e;
        EXPECT_TRUE(judged(script(expected.text), {}, counts).has_hit(expected.hit));
        for (const auto& [byte, count] : expected.counts) {
            // One byte at a time drops just below its limit and is put back afterwards, so a
            // failure names the byte whose limit has moved.
            counts[byte] = count - 1;
            EXPECT_FALSE(judged(script(expected.text), {}, counts).has_hit(expected.hit)) << +byte_value(byte);
            counts[byte] = count;
        }
    }

    // Keyword 1292 alone does not spare the page; it takes 1070 as well.
    EXPECT_TRUE(judged(script(command + kw({1292})), {}, operators).has_hit(13));
    EXPECT_FALSE(judged(script(command + kw({1292, 1070})), {}, operators).has_hit(13));
}

TEST(obfuscation_rules, many_ids_count_twice_when_the_page_holds_little_else) {
    // Hit 154 needs 31 elements with an id. Hit 153 also depends on the other tags: with 31 ids it
    // comes at 29 and 58 closing tags but not at 28 or 59, so both too few and too many prevent
    // it.
    const struct {
        std::size_t with_id, others;
        ids expected;
    } cases[] = {
        {30, 30, {}}, {31, 28, {154}}, {31, 29, {153, 154}}, {31, 58, {153, 154}}, {31, 59, {154}},
    };
    for (const auto& [with_id, others, expected] : cases) {
        const std::string html =
            times(with_id, R"(<div id="a">)") + times(others, "</div>") + script(kw({63, 92, 109}));
        EXPECT_EQ(judged(html, {.level = 4}).hit_ids(), expected) << others;
    }
}

} // namespace
} // namespace talmiron::test

// The base sets for script out of PDF and Flash files.
#include <gtest/gtest.h>

#include "engine/hits/hit_list.h"
#include "script/prologue.h"
#include "script_rules/rule_sets.h"
#include "tests/support/fixtures.h"

namespace talmiron::test {
namespace {

using ids = std::vector<std::uint32_t>;
using stand_in::pdf_container;
using stand_in::swf_container;

// A script file after these two sets alone.
struct judged : page {
    // The text is parsed as a script file, without tags around it. It must be prepared before the
    // sets run, and the PDF set goes first, which also fixes the order of the hits.
    judged(std::string text, stand_in::options options) : page(std::move(text), std::move(options), parse_as_script) {
        prepare_script_text(s);
        script_pdf_rules(s);
        script_swf_rules(s);
    }
};

bool fires_in_pdf(std::uint32_t hit_id, std::string text) {
    return judged(std::move(text), {.origin = pdf_container()}).has_hit(hit_id);
}

TEST(pdf_rules, only_script_out_of_a_pdf_is_judged_and_few_rules_need_a_level) {
    const std::string text = kw({18, 189, 191, 1008, 125});
    EXPECT_EQ(judged(text, {}).hit_ids(), ids{});
    EXPECT_EQ(judged(text, {.origin = swf_container()}).hit_ids(), ids{});
    // Hits 216 and 27 come even at level -1, while 117 appears at 2 but not at 1. The lists are
    // compared in the order of reporting.
    EXPECT_EQ(judged(text, {.level = -1, .origin = pdf_container()}).hit_ids(), (ids{216, 27}));
    EXPECT_EQ(judged(text, {.level = 1, .origin = pdf_container()}).hit_ids(), (ids{216, 27}));

    const judged all(text, {.level = 2, .origin = pdf_container()});
    EXPECT_EQ(all.hit_ids(), (ids{216, 27, 117}));
    EXPECT_EQ(html_report_gen_detection(all.doc), detection::pdf_script);
}

// How often one set asks the host about the origin: each question begins by asking for the container.
std::size_t origin_questions(void (*rule_set)(const scan&), const std::string& text, stand_in::options options) {
    // A plain page is used so that no other set adds questions. An empty script has no text to
    // prepare, but the set still runs on it.
    const page p(text, std::move(options), parse_as_script);
    if (present(p.doc.script_text))
        prepare_script_text(p.s);
    rule_set(p.s);
    return p.session.seen.count(stand_in::query::get_container);
}

// The four rules that test their level first never reach the question at a low level: 57 less 4 is
// 53. The number is the same without a PDF origin, so a negative answer is not kept for the next
// rule.
TEST(pdf_rules, every_rule_asks_about_the_origin_anew_and_four_after_their_level) {
    EXPECT_EQ(origin_questions(script_pdf_rules, "x", {.origin = pdf_container()}), 57U);
    EXPECT_EQ(origin_questions(script_pdf_rules, "x", {.level = 1, .origin = pdf_container()}), 53U);
    EXPECT_EQ(origin_questions(script_pdf_rules, "x", {.level = -1}), 53U);
}

TEST(pdf_rules, a_whole_scan_asks_about_a_pdf_script_once_for_each_rule_at_least) {
    const stand_in::outcome scan = scanner().scan("x", {.name = "a.js", .origin = pdf_container()});
    EXPECT_GE(scan.count(stand_in::query::get_names), 57U);
}

TEST(pdf_chains, the_set_asks_about_the_origin_of_any_script_before_its_level) {
    // One question at level -1 shows that the origin comes before the level; with an empty script
    // not even that is asked.
    EXPECT_EQ(origin_questions(script_e_pdf_rules, "x", {.level = -1, .origin = pdf_container()}), 1U);
    EXPECT_EQ(origin_questions(script_e_pdf_rules, "", {.origin = pdf_container()}), 0U);
}

TEST(pdf_rules, a_close_sequence_is_only_evidence_and_ends_inside_its_span) {
    // The spaces keep the rules about skewed text quiet.
    const std::string start = kw({343, 78}) + " " + kw({2}) + " " + kw({78});
    // The last keyword starts at 99 and fires; at 100, below, it lies outside the span.
    const judged close(padded(start, 99) + kw({2}), {.origin = pdf_container()});
    EXPECT_EQ(close.hit_ids(), ids{126});
    EXPECT_EQ(html_report_gen_detection(close.doc), detection::unnamed);
    EXPECT_FALSE(fires_in_pdf(126, padded(start, 100) + kw({2})));
}

TEST(pdf_rules, every_digit_must_outnumber_the_letter_e) {
    const std::string keywords = kw({122, 128, 78, 124, 123, 343});
    // The digits 1 to 8 get one more than twenty times the number of e, but 0 and 9 exactly that
    // many. The closing "09" lifts both over the bound, and leaving out either one stops the hit.
    const auto bound = 20 * static_cast<std::size_t>(std::ranges::count(keywords, 'e'));
    std::string digits;
    for (const char digit : string_view("12345678"))
        digits.append(bound + 1, digit);
    digits += std::string(bound, '0') + std::string(bound, '9');
    EXPECT_TRUE(fires_in_pdf(37, keywords + digits + "09"));
    EXPECT_FALSE(fires_in_pdf(37, keywords + digits + "0"));
    EXPECT_FALSE(fires_in_pdf(37, keywords + digits + "9"));
}

TEST(pdf_rules, anomalous_text_is_judged_by_its_length_and_its_distinct_keywords) {
    // The length must be above 150, and 11 written twice is one distinct keyword. The hit 79 works
    // the other way: a third distinct keyword prevents it.
    EXPECT_TRUE(fires_in_pdf(46, padded(kw({11, 13}), 151)));
    EXPECT_FALSE(fires_in_pdf(46, padded(kw({11, 13}), 150)));
    EXPECT_FALSE(fires_in_pdf(46, padded(kw({11, 11}), 151)));

    EXPECT_TRUE(fires_in_pdf(79, padded(kw({643, 11, 11}), 65001)));
    EXPECT_FALSE(fires_in_pdf(79, padded(kw({643, 11, 13}), 65001)));
}

TEST(pdf_rules, brackets_need_no_keyword_but_a_harmless_family_is_spared) {
    const std::string brackets = "ee" + std::string(801, '[');
    EXPECT_TRUE(fires_in_pdf(106, padded(brackets, 1001)));
    // Two letters and 800 brackets, one bracket fewer than above; the padding keeps the length the
    // same.
    EXPECT_FALSE(fires_in_pdf(106, padded(brackets.substr(0, 802), 1001)));
    EXPECT_FALSE(fires_in_pdf(106, padded(brackets + kw({1036, 1097}), 1001)));
}

TEST(flash_rules, the_hit_needs_a_flash_origin_or_a_keyword_in_its_place) {
    const std::string keywords = kw({78, 128, 2});
    EXPECT_TRUE(judged(padded(keywords, 501), {.origin = swf_container()}).has_hit(206));
    // The keyword 879 stands in for the origin. The length must still be above 500, and level 1 is
    // too low.
    EXPECT_TRUE(judged(padded(keywords + kw({879}), 501), {}).has_hit(206));
    EXPECT_FALSE(judged(padded(keywords, 501), {}).has_hit(206));
    EXPECT_FALSE(judged(padded(keywords, 500), {.origin = swf_container()}).has_hit(206));
    EXPECT_FALSE(judged(padded(keywords, 501), {.level = 1, .origin = swf_container()}).has_hit(206));
}

TEST(flash_rules, each_rule_asks_about_the_origin_right_after_its_level) {
    EXPECT_EQ(origin_questions(script_swf_rules, "x", {.origin = swf_container()}), 3U);
    // Two of the three rules stop at their level and so never ask.
    EXPECT_EQ(origin_questions(script_swf_rules, "x", {.level = 1}), 1U);
}

TEST(flash_rules, the_flags_need_the_origin_and_are_switched_off_one_by_one) {
    const struct {
        stand_in::options options;
        bool first, second;
    } cases[] = {
        {{.origin = swf_container()}, true, true},
        {{.origin = pdf_container()}, false, false},
        {{.level = -1, .origin = swf_container()}, false, true},
        {{.origin = swf_container(), .disabled = {54}}, false, true},
        {{.origin = swf_container(), .disabled = {104}}, true, false},
    };
    for (const auto& expected : cases) {
        // Gives the index of the case in a failure message, which works because expected is a
        // reference into the array.
        SCOPED_TRACE(&expected - cases);
        const judged script(kw({1044, 78, 410, 293, 139, 878, 1055, 1190, 1053, 1189}), expected.options);
        EXPECT_EQ(script.has_flag(20, 0x2000000), expected.first);
        EXPECT_EQ(script.has_flag(22, 0x800), expected.second);
    }
}

} // namespace
} // namespace talmiron::test

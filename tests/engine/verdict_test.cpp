/*
 * Tests how hits, points and flags on a page turn into a result and a name. Helpers such as
 * add_detection and set_flag record findings through p.s, h3_set_generic_flags sums them up from
 * p.doc, and name_verdict picks the result and the name from that sum.
 */
#include <gtest/gtest.h>

#include "engine/scan/verdict.h"
#include "script/terms/actions.h"
#include "script/terms/gates.h"
#include "tests/support/fixtures.h"

namespace talmiron::test {
namespace {

using answer = std::pair<std::uint32_t, std::string>;

answer verdict_of(const page& p) {
    // name_verdict writes no terminator, so the buffer starts as zeros and has one byte to spare.
    char name[DETECTION_NAME_MAX + 1] = {};
    const std::uint32_t result = name_verdict(h3_set_generic_flags(p.doc), engine(), name);
    return {result, name};
}

TEST(hit_list, keeps_the_first_hit_of_an_id_and_none_that_is_switched_off) {
    const page p("", {.disabled = {5}});
    // Id 3 first comes in as evidence with 40 points, so its later detection is dropped. Id 5 is
    // disabled, which leaves no detection to name.
    add_evidence(p.s, 3, detection::intruder, 40);
    add_detection(p.s, 3, detection::attack_code);
    add_detection(p.s, 5, detection::attack_code);
    add_marker(p.s, 4);
    EXPECT_EQ(p.hit_ids(), (std::vector<std::uint32_t>{3, 4}));
    EXPECT_EQ(html_report_points(p.doc), 40U);
    EXPECT_EQ(html_report_gen_detection(p.doc), detection::unnamed);
}

TEST(verdict, points_count_from_100_and_from_level_1) {
    page p("", {.level = 1});
    p.doc.points = 99;
    EXPECT_EQ(verdict_of(p), answer(0, ""));
    p.doc.points = 100;
    p.doc.content_flags = content_object;
    EXPECT_EQ(verdict_of(p), answer(RESULT_SUSPICIOUS | RESULT_CONTENT, "Web.Suspect.Score"));
    // Level 0 silences the points but not the content flag, which is reported on its own.
    p.doc.heuristic_level = 0;
    EXPECT_EQ(verdict_of(p), answer(RESULT_CONTENT, ""));
}

TEST(verdict, the_first_detection_hit_competes_with_the_flags_by_priority) {
    page p("");
    p.doc.points = 500;
    add_detection(p.s, 1, detection::exploit_kit);
    add_detection(p.s, 2, detection::attack_page);
    // The 500 points add no RESULT_SUSPICIOUS once there is a detection, and the second detection
    // has no say.
    EXPECT_EQ(verdict_of(p), answer(RESULT_DETECTED, "Web.ExploitKit.A"));
    set_flag(p.s, 18, 0x100);
    EXPECT_EQ(verdict_of(p).second, "Web.ShapeMatch");
    set_flag(p.s, 3, 0x4);
    EXPECT_EQ(verdict_of(p).second, "Web.Exploit.EmbeddedObject");
    // This takes out both flags set above but not the detection hit, so its name returns.
    whitelist(p.s, 2, 0x1);
    EXPECT_EQ(verdict_of(p).second, "Web.ExploitKit.A");
}

TEST(verdict, a_detection_of_class_0_or_1_sets_no_bit) {
    for (const auto detection_class : {detection{0}, detection::unnamed}) {
        const page p("");
        add_detection(p.s, 1, detection_class);
        EXPECT_EQ(h3_set_generic_flags(p.doc), 0U) << index_of(detection_class);
    }
}

TEST(verdict, the_name_is_copied_without_a_nul) {
    const page p("");
    add_detection(p.s, 1, detection::tamperer);
    // The name has 12 letters, so two stars must survive. A terminator would overwrite the first.
    std::string name(14, '*');
    name_verdict(h3_set_generic_flags(p.doc), engine(), name.data());
    EXPECT_EQ(name, "Web.Tamperer**");
}

} // namespace
} // namespace talmiron::test

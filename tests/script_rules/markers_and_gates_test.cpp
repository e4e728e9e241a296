/*
 * Checks when the marker hits and the sets built on them may act. hits_of runs the marker set
 * first, then the sets that read its markers and last the iframe set, and returns the hit ids as
 * one list, so the expected values pin the order as well as the content. Some tests keep one text
 * and vary the level, the container, the disabled hits or the withheld interfaces. Others shift a
 * keyword by a byte to find the ends of a range.
 */
#include "engine/hits/hit_list.h"
#include "tests/script_rules/rule_cases.h"

namespace talmiron::test {
namespace {

using ids = std::vector<std::uint32_t>;

// The distance runs from the start of 1051 to the start of 771. Hit 10010 takes 26 to 79 bytes, so
// the default sits on the lower limit.
std::string decoder_loop(std::size_t distance = 26) {
    return kw({1045, 122}) + kw_at({1051}, distance, {771, 132, 221, 123, 253});
}

std::string tight_pdf_chain() {
    return kw({1500, 1501, 1502, 1499, 1497, 128, 2, 78});
}

stand_in::options in_pdf(int level = 2) {
    return {.level = level, .origin = stand_in::pdf_container()};
}

TEST(markers, a_switched_off_marker_silences_its_rules_but_not_the_other_way_round) {
    EXPECT_EQ(hits_of(script_file(decoder_loop())), (ids{10010, 10019}));
    EXPECT_EQ(hits_of(page(script(decoder_loop()))), (ids{10010, 10020}));
    EXPECT_EQ(hits_of(script_file(decoder_loop(), {.disabled = {10010}})), ids{});

    // Disabling a dependent rule leaves its marker in the list, and the zero points show that
    // 10010 alone adds nothing to the report.
    const page p = script_file(decoder_loop(), {.disabled = {10019}});
    EXPECT_EQ(hits_of(p), ids{10010});
    EXPECT_EQ(html_report_points(p.doc), 0);
}

TEST(markers, one_marker_feeds_two_sets_in_their_order) {
    const std::string text = times(6, kw({643})) + kw({1045, 1298, 1045, 122, 1051, 771, 132, 132, 78});
    EXPECT_EQ(hits_of(page(script(text), in_pdf(3))), (ids{10068, 10067, 10066}));
    // The exploit-kit rules for pages leave a script file alone.
    EXPECT_EQ(hits_of(script_file(text, in_pdf(3))), (ids{10068, 10066}));
}

TEST(markers, a_directive_counts_only_in_an_opening_meta_tag) {
    const std::string meta = "meta http-equiv=" + flat({40}) + " content=" + flat({1701}) + ">";
    // Padding both forms to 1001 bytes absorbs the extra slash, so the rows do not differ in
    // length.
    expect_rule(10114, {
                           {"opening", padded("<" + meta + script("x"), 1001), true},
                           {"closing", padded("</" + meta + script("x"), 1001), false},
                       });
}

TEST(markers, only_the_nearest_follower_is_measured) {
    // In the last row the nearest 771 is 10 bytes away, and the further one added behind it cannot
    // make up for that.
    expect_rule(10010, {
                           {"too near", script(decoder_loop(25)), false},
                           {"farthest", script(decoder_loop(79)), true},
                           {"too far", script(decoder_loop(80)), false},
                           {"a later pair", script(decoder_loop(80) + kw_at({1051}, 30, {771})), true},
                           {"not the nearest", script(decoder_loop(10) + kw({771})), false},
                       });
}

TEST(markers, only_the_first_start_of_a_measured_chain_is_tried) {
    const std::string chain =
        padded(kw({464, 263, 122, 249, 248, 249, 248, 249, 248, 249, 248, 124, 124, 124}), 401) + kw({78});
    // After 1000 bytes of filler the first chain starts one byte too soon. The second copy starts
    // over 401 bytes later, late enough by itself, but a failed first start ends the search.
    expect_rule(10022, {
                           {"late enough", script(filler(1001) + chain), true},
                           {"too early", script(filler(1000) + chain + chain), false},
                       });
}

TEST(rule_set_gates, no_set_runs_at_the_lowest_level) {
    const std::string text = "<iframe onload=" + flat({1684, 1685, 1686}) + "></iframe><title><style></style>" +
                             script(decoder_loop() + tight_pdf_chain() + kw({716, 92, 1181, 126, 1267})) +
                             script(padded(flat({2497, 2499, 2500, 2491}), 200)) + filler(10000);
    EXPECT_EQ(hits_of(page(text, in_pdf(0))), (ids{10010, 10194, 10079, 10174, 10111}));
    EXPECT_EQ(hits_of(page(text, in_pdf(-1))), ids{});
}

TEST(rule_set_gates, pdf_chains_need_their_origin_and_level) {
    const std::string text = tight_pdf_chain() + kw({132, 1181, 126, 122, 122, 123, 78});
    EXPECT_EQ(hits_of(script_file(text, in_pdf(4))), (ids{10174, 10176}));
    EXPECT_EQ(hits_of(script_file(text, in_pdf(3))), ids{10174});
    EXPECT_EQ(hits_of(script_file(text, {.level = 4})), ids{});
    EXPECT_EQ(hits_of(script_file(text, {.level = 4, .origin = stand_in::swf_container()})), ids{});

    // The level and origin are those that gave both hits above, so the withheld interface alone
    // accounts for the empty list.
    stand_in::options without_checksums = in_pdf(4);
    without_checksums.withheld = {stand_in::offer::object_info_interface};
    EXPECT_EQ(hits_of(script_file(text, without_checksums)), ids{});
}

TEST(pdf_chains, the_tight_form_spares_a_script_the_points_of_the_wide_one) {
    const auto chain = [](std::size_t distance) {
        return kw_at({78, 1045, 1045, 1298, 1054, 128, 263, 1045, 1298, 1045, 1298, 263, 128}, distance,
                     {1298, 1174, 293, 293});
    };
    // Both rules match at 259 bytes, but the tight one, 10040, keeps 10041 from being added. One
    // byte more breaks only the tight form, and disabling 10040 lets the wide one through at 259
    // too.
    EXPECT_EQ(hits_of(script_file(chain(259), in_pdf(3))), ids{10040});
    EXPECT_EQ(hits_of(script_file(chain(260), in_pdf(3))), ids{10041});

    stand_in::options without_marker = in_pdf(3);
    without_marker.disabled = {10040};
    EXPECT_EQ(hits_of(script_file(chain(259), without_marker)), ids{10041});
}

TEST(pdf_chains, the_checksum_names_one_script) {
    // The second row keeps the length of 420 and changes only the last byte, so a rule that went
    // by length alone would fail it.
    expect_rule(10204,
                {
                    {"the script", filler(420), true},
                    {"another of its length", filler(419) + "x", false},
                    {"longer", filler(421), false},
                },
                in_pdf(), parse_as_script);
}

} // namespace
} // namespace talmiron::test

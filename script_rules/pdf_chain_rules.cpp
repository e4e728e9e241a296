// Script out of a PDF document, known by its chains of keywords. Loose chains are evidence, and only at the higher
// levels; tight ones name the detection.
#include "script/terms/terms.h"
#include "script_rules/rule_sets.h"
#include "script_rules/script_checksum.h"

namespace talmiron {
namespace {

// A script that has the chain in its tight form gets only the marker, which spares it the points for the wide form.
void tight_or_wide_chain(const scan& s) {
    // Both tests below read this one array and differ in the number passed with it, 260 against
    // 430, so a change to the chain moves the tight and the wide form together.
    static constexpr tree_id chain[] = {78, 1045, 1045, 1298, 1054, 128, 263, 1045, 1298, 1045, 1298, 263, 128, 1298};

    // No level is asked for here, so the marker can be set at each level that reaches this set. A
    // script with a single 293 does not get it, however close its chain is.
    if (count(s, 293) >= 2 && in_order(s, 260, chain))
        add_marker(s, 10040);

    // This has to stay behind the test above: has_hit sees 10040 only once the marker is set, and
    // in the other order a script with the tight chain would get both the marker and the evidence.
    // One 293 is enough here, so a script kept from the marker by that count alone can still earn
    // these points.
    if (level(s, 3) && !has_hit(s, 10040) && has(s, {128, 78, 1174, 293}) && in_order(s, 430, chain))
        add_evidence(s, 10041, detection::unnamed);
}

void loose_chains(const scan& s) {
    if (level(s, 2) && in_order(s, 400, {128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 78}) &&
        in_order(s, {643, 78}))
        add_evidence(s, 10042, detection::unnamed);

    // The chain lists 128 ten times but the count asks for eleven, so a script whose only 128s are
    // the ten in the chain does not match.
    if (level(s, 3) && script_length(s) > 10000 && count(s, 128) >= 11 && has(s, {643, 78}) &&
        in_order(s, 500, {128, 128, 128, 128, 128, 128, 128, 128, 128, 128}))
        add_evidence(s, 10087, detection::unnamed);

    // The initializer runs before the level is tested, so the search for 643 is made at every
    // level. The result is kept because apart needs it twice: as one end, and as the point from
    // which the 125 is looked for.
    if (const trail start = first_of(s, 643);
        level(s, 3) && apart(start, start.then(125), 1001) && in_order(s, 400, {1045, 125, 125, 125, 125, 124}))
        add_evidence(s, 10043, detection::unnamed);

    // Each of the two chains names 1045 once, so the count of five is a demand of its own and not
    // implied by them.
    if (level(s, 3) && count(s, 1045) >= 5 && in_order(s, 800, {1045, 643, 132, 132, 132, 123}) &&
        in_order(s, 800, {1045, 643, 249, 248, 249, 248, 249, 248, 249, 248, 294}))
        add_evidence(s, 10044, detection::unnamed);

    if (level(s, 2) && has(s, {1304}) && in_order(s, 350, {1045, 78, 1045, 1303, 1051, 294, 643, 68}) &&
        in_order(s, 100, {643, 643, 78}))
        add_evidence(s, 10046, detection::unnamed);

    // The lack of 1045 keeps this evidence from adding up with 10043, 10044, 10046 and 10048,
    // whose chains all contain it. It can still join 10042 and 10087.
    if (level(s, 3) && script_length(s) > 2500 && lacks(s, {1045}) && in_order(s, 100, {128, 128, 128, 128, 78}))
        add_evidence(s, 10047, detection::unnamed);

    if (level(s, 4) && script_length(s) > 12000 &&
        sequence(s, 200, {643, 68, 643, 78, 1045, 128, 128, 78}).then_times(2, 78))
        add_evidence(s, 10048, detection::unnamed);
}

void counts_and_markers(const scan& s) {
    // The hit 10068 must be recorded before this set runs, or the evidence is not added. The same
    // holds for 10088 and 10090 further down.
    if (level(s, 3) && has_hit(s, 10068))
        add_evidence(s, 10066, detection::unnamed);

    if (level(s, 3) && script_length(s) > 10000 && count(s, 2) > 50 && count(s, 643) > 50 &&
        sequence(s, 100, {1045, 643, 2}).then(78))
        add_evidence(s, 10070, detection::unnamed);

    if (level(s, 3) && script_length(s) >= 1001 && count(s, 2) >= 2 && count(s, 122) >= 2 && count(s, 126) >= 2 &&
        has_flat(s, {1621}) && has_any_flat(s, {1622, 1623}))
        add_evidence(s, 10073, detection::unnamed);

    if (level(s, 3) && script_length(s) >= 1001 && count(s, 68) >= 6 && count(s, 1045) >= 6 &&
        has(s, {78, 1304, 1303}) && contains_times(s, script_text(s), 1624, 52, 1))
        add_evidence(s, 10074, detection::unnamed);

    // The counts bound the script from both sides: at least six each of 132, 249, 248 and 1181 and
    // eleven of 643, but no more than four each of 1045 and 263. A fifth 1045 rules the script
    // out, however high the other counts are.
    if (level(s, 4) && script_length(s) > 10000 && count(s, 132) > 5 && count(s, 249) > 5 && count(s, 248) > 5 &&
        count(s, 1181) > 5 && count(s, 643) > 10 && count(s, 1045) < 5 && count(s, 263) < 5 && has(s, {78}))
        add_evidence(s, 10080, detection::unnamed);

    // Asking for no 643 shuts out the scripts of 10070 and 10080, which need at least 51 and 11 of
    // them.
    if (level(s, 3) && script_length(s) > 5000 && count(s, 2) >= 2 && has(s, {78, 128}) && lacks(s, {643}) &&
        contains_times(s, script_text(s), 1625, 3))
        add_evidence(s, 10081, detection::unnamed);

    if (level(s, 3) && has_hit(s, 10088) && script_length(s) >= 1001)
        add_evidence(s, 10082, detection::unnamed);

    if (level(s, 3) && has_hit(s, 10090) && script_length(s) >= 1001)
        add_evidence(s, 10083, detection::unnamed);
}

// Several chains end alike.
constexpr tree_id common_ending[] = {1045, 1507, 53, 1486, 353};

void tight_chains(const scan& s) {
    // The ending carries its own number, 100, apart from the 500 of the first part. An edit to
    // common_ending changes five rules at once: 10084, 10085 and 10086 here, 10183 and 10184
    // below.
    if (sequence(s, 500, {1045, 1298, 1498, 1298, 301, 1298}).then_within(100, common_ending))
        add_detection(s, 10084, detection::pdf_script_chain);

    if (sequence(s, 510, {643, 643, 1045, 1298, 1498, 1298, 1298}).then_within(100, common_ending))
        add_detection(s, 10085, detection::pdf_script_chain);

    if (sequence(s, 500, {1045, 1298, 1498, 1298, 128, 1298, 128}).then_within(100, common_ending))
        add_detection(s, 10086, detection::pdf_script_chain);

    if (sequence(s, 200, {263, 1493, 123, 123, 342, 122}) && sequence(s, 120, {1045, 123, 1298}))
        add_detection(s, 10172, detection::pdf_script_chain);

    if (has(s, {1498}) && sequence(s, 200, {1494, 122, 1496, 1499, 1497}) &&
        sequence(s, 150, {1495, 343, 132, 122, 124}))
        add_detection(s, 10173, detection::pdf_script_chain);

    if (sequence(s, 200, {1500, 1501, 1502, 1499, 1497, 128, 2, 78}))
        add_detection(s, 10174, detection::pdf_script_chain);

    if (has(s, {1484}) && sequences(s, 2, 120, {1438, 133, 133, 133, 133}) && sequence(s, 50, {1045, 1298}) &&
        sequence(s, 10, {1438, 301}))
        add_detection(s, 10175, detection::pdf_script_chain);

    // This rule and the next three wait for level 4, while the last two of the function ask for no
    // level. The level belongs to the single rule, not to its place, so a rule moved or added here
    // must bring its own test.
    if (level(s, 4) && sequence(s, 220, {132, 1181, 126, 122, 122, 123, 78}))
        add_detection(s, 10176, detection::pdf_script_chain);

    if (level(s, 4) &&
        sequence(s, 160, {1045, 263, 122, 1181, 133, 1298}).then_within(35, {1045, 1503}).then_within(35, {1045, 1504}))
        add_detection(s, 10177, detection::pdf_script_chain);

    if (level(s, 4) && sequence(s, 190, {1505, 126, 1434, 1435, 1054})
                           .then_within(170, {132, 122, 1267})
                           .then_within(190, {132, 122, 1506}))
        add_detection(s, 10178, detection::pdf_script_chain);

    if (level(s, 4) && sequences(s, 4, 150, {132, 122, 1490}) && sequence(s, 100, {1487, 128, 1491}) &&
        sequence(s, 450, {1487, 132, 122, 1491, 1298}))
        add_detection(s, 10179, detection::pdf_script_chain);

    // The keywords are those of 10086 with 1500 put in after 1498, and no ending is required.
    // Neither rule looks at the other, so a script may be added under both numbers.
    if (sequence(s, 500, {1045, 1298, 1498, 1500, 1298, 128, 1298, 128}))
        add_detection(s, 10180, detection::pdf_script_chain);

    if (sequence(s, 400, {1500, 1501, 1499, 1502, 1497, 343, 1181, 1498}))
        add_detection(s, 10181, detection::pdf_script_chain);
}

bool has_known_checksum(const scan& s) {
    const string_view text = script_text(s);
    // If script_checksum holds nothing, the answer is false before the host is called or the value
    // is read. The use of object_info relies on the entry function, which returns early when the
    // host has none.
    return script_checksum && s.host.object_info.checksum(0xFFFFFFFF, text.data(),
                                                          static_cast<std::uint32_t>(text.size())) == *script_checksum;
}

void scripts_of_known_make(const scan& s) {
    if (script_length(s) <= 999 && sequence(s, 800, {1045, 1298, 78, 1045, 643, 1158, 1045, 301, 128, 78, 2}))
        add_detection(s, 10182, detection::pdf_script_chain);

    if (script_length(s) <= 2999 && sequence(s, 600, {1045, 1498, 1500, 128, 128}).then_within(110, common_ending))
        add_detection(s, 10183, detection::pdf_script_chain);

    if (length_within(s, 2000, 3000) &&
        sequence(s, 150, {133, 1491, 133}).then_within(500, {1045, 53, 132, 353}).then_within(150, common_ending))
        add_detection(s, 10184, detection::pdf_script_chain);

    // The value from get_promchar must exceed half the script length: with a length of 1000, 500
    // fails and 501 passes.
    if (sequence(s, 850, {1045, 132, 122, 248, 253, 1298}).then_within(450, {1156, 1156, 1156}) &&
        get_promchar(histogram(s)) > script_length(s) / 2)
        add_detection(s, 10185, detection::pdf_script_chain);

    if (length_within(s, 200, 600) &&
        sequence(s, 130, {1491, 1517, 1518, 132, 122, 248, 1491}).then_within(150, {1045, 53, 1491, 16, 353}))
        add_detection(s, 10186, detection::pdf_script_chain);

    if (length_within(s, 500, 650) && sequence(s, 160, {1045, 1508, 343, 132, 1053, 1298}) && has_flat(s, {1873, 2545}))
        add_detection(s, 10201, detection::pdf_script_chain);

    // This rule and the next name the same six keywords and differ only in where 1181 stands,
    // second here and fourth there.
    if (length_within(s, 500, 650) && sequence(s, 160, {1045, 1181, 343, 132, 1053, 1298}) && has_flat(s, {2545}))
        add_detection(s, 10202, detection::pdf_script_chain);

    if (length_within(s, 500, 650) && sequence(s, 160, {1045, 343, 132, 1181, 1053, 1298}) && has_flat(s, {2545}))
        add_detection(s, 10203, detection::pdf_script_chain);

    // The length is compared first, so the host computes a checksum only for scripts of length
    // 420.
    if (script_length(s) == 420 && has_known_checksum(s))
        add_detection(s, 10204, detection::pdf_script_chain);
}

} // namespace

// The host is asked about the origin before the level is looked at, so it is asked at every level.
void script_e_pdf_rules(const scan& s) {
    // A script without text leaves before the host is asked anything. The test of has_object_info
    // must stay ahead of the rules, because the checksum rule at the end uses that object without
    // asking again.
    if (!present(script_text(s)) || !from_pdf(s) || !s.host.has_object_info() || !level(s, 0))
        return;
    tight_or_wide_chain(s);
    loose_chains(s);
    counts_and_markers(s);
    tight_chains(s);
    scripts_of_known_make(s);
}

} // namespace talmiron

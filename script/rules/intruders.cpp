// Intruders, known by large keyword sets and long sequences, then flags for smaller sets.
#include "script/rules/groups.h"

#include "script/terms/terms.h"

namespace talmiron {
namespace {

// Looks for intruders through sets of keywords that must all be present and through long ordered
// sequences, often within a narrow size window. The entry function takes the sets around keyword
// 902 first, so detections 366 to 369 are added ahead of detection 70 from the sequences. The
// sequence group also adds evidence, which asks for level 2 where its detection asks for level 0.
// The last two groups set flags in words 14 to 18 and add no hits.
void keywords_beside_902(const scan& s) {
    if (level(s, 0) && has(s, {2, 78, 109, 122, 132, 248, 253, 902, 903}))
        add_detection(s, 366, detection::intruder);

    // This window lies inside the next rule's, which starts at 6751. A script file of size 6900
    // that holds both keyword sets gets detection 367 first and then 368.
    if (level(s, 0) && size_within(s, 6801, 6999) && is_script_file(s) && has(s, {122, 132, 248, 253, 902}) &&
        lacks(s, {767, 777}) && lacks_flat(s, {2466}))
        add_detection(s, 367, detection::intruder);

    if (level(s, 0) && size_within(s, 6751, 6999) && is_script_file(s) && has(s, {109, 124, 125, 249, 342, 592, 902}))
        add_detection(s, 368, detection::intruder);

    // Same keywords as the rule before, in a second window. The windows are disjoint, so 368 and
    // 369 never come from the same script.
    if (level(s, 0) && size_within(s, 3051, 3299) && is_script_file(s) && has(s, {109, 124, 125, 249, 342, 592, 902}))
        add_detection(s, 369, detection::intruder);
}

void long_sequences(const scan& s) {
    // Order matters as well as presence: keywords such as 1054 and 122 come back at several places
    // in the list, which a plain has() could not express.
    if (level(s, 0) && in_order(s, {1045, 584, 126,  1054, 128, 68,  122, 123, 1054, 263, 122, 68,
                                    122,  126, 1053, 1054, 122, 253, 53,  78,  353,  53,  103, 353}))
        add_detection(s, 70, detection::intruder);

    if (level(s, 2) && in_order(s, {902, 78, 132, 253, 1045, 132, 122, 248, 301, 253, 248, 2, 78}) &&
        lacks_flat(s, {1719, 1720}))
        add_evidence(s, 72, detection::intruder);

    if (level(s, 2) && in_order(s, {626, 643, 68, 643, 263, 643, 263, 132, 643, 124, 103, 1102, 625}) &&
        lacks_flat(s, {1860, 1861, 2287}))
        add_evidence(s, 73, detection::intruder);

    // The sequence counts only with support: 1309 and 1310 must be present too, and the histogram
    // must show many numbers.
    if (level(s, 2) && has(s, {1309, 1310}) &&
        in_order(s, {584, 111, 1054, 128, 1184, 1158, 128, 123, 1054, 122, 128, 123, 122, 410, 1053}) &&
        stat_has_many_numbers(histogram(s)))
        add_evidence(s, 128, detection::intruder);
}

void keyword_sets(const scan& s) {
    if (level(s, 2) && size_within(s, 3501, 3999) && is_script_file(s) && has(s, {63, 128, 770, 906, 907, 908}))
        set_flag(s, 18, 0x20000);

    if (has(s, {54, 787, 788}))
        set_flag(s, 17, 0x40);

    if (level(s, 2) && has(s, {18, 102, 789, 790, 791, 792, 793, 794}))
        set_flag(s, 17, 0x80);

    // Up to 49 occurrences of keyword 1326 are tolerated, whereas a single 1116 stops the flag.
    if (level(s, 3) && has(s, {637, 644}) && lacks(s, {1116}) && count(s, 1326) <= 49 && lacks_flat(s, {1722, 2368}))
        set_flag(s, 15, 0x8000000);

    if (has(s, {8, 34, 58, 361, 645}) &&
        lacks(s, {642, 667, 670, 672, 708, 712, 717, 720, 722, 724, 726, 732, 733, 739, 747, 748, 822, 857}) &&
        lacks_flat(s, {2064, 2069}))
        set_flag(s, 15, 0x10000000);

    if (has(s, {130, 639}))
        set_flag(s, 15, 0x20000000);

    if (has(s, {2, 10, 58, 134, 427}) && lacks(s, {245, 642, 837, 852, 1279}))
        set_flag(s, 16, 0x10);
}

void keywords_with_alternatives(const scan& s) {
    if (has(s, {640}) && lacks(s, {996}) && lacks_flat(s, {1744}))
        set_flag(s, 15, 0x40000000);

    // Keywords 632 and 633 have separate flags but the same alternatives and the same flat
    // exclusion. Only 632 depends on the level, so a change to the shared lists belongs in both
    // rules.
    if (level(s, 2) && has(s, {632}) && has_any(s, {119, 122, 250}) && lacks_flat(s, {2238}))
        set_flag(s, 15, 0x800000);

    if (has(s, {633}) && has_any(s, {119, 122, 250}) && lacks_flat(s, {2238}))
        set_flag(s, 15, 0x1000000);

    // All of 592 to 594 are required, but either of 460 and 461 will do.
    if (size_within(s, 251, 799) && has(s, {592, 593, 594}) && has_any(s, {460, 461}) && lacks(s, {605, 623, 1101}) &&
        lacks_flat(s, {2464}))
        set_flag(s, 15, 0x40);

    // Either of 584 and 585 completes the set, but command 78 is needed in both cases.
    if (size_within(s, 11001, 11999) && has_tags(s, {tag::head, tag::meta, tag::body}) &&
        lacks_tags(s, {tag::link, tag::a, tag::frame}) && has(s, {68, 122, 123, 128, 132, 133, 323}) &&
        has_any(s, {584, 585}) && has_command(s, 78))
        set_flag(s, 15, 0x10);

    if (has(s, {206, 252, 258}) && lacks(s, {533, 809, 861, 953, 954, 985, 986}) && !is_ps(s))
        set_flag(s, 14, 0x8000);

    // Keyword 545 is enough by itself, with no level, size or exclusion to hold it back.
    if (has(s, {545}))
        set_flag(s, 14, 0x100);
}

} // namespace

void check_intruders(const scan& s) {
    keywords_beside_902(s);
    long_sequences(s);
    keyword_sets(s);
    keywords_with_alternatives(s);
}

} // namespace talmiron

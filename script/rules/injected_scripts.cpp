// Injected scripts, known by a tiny size or by a keyword sequence, then flags for size windows and keyword pairs.
#include "script/rules/groups.h"

#include "script/terms/terms.h"

namespace talmiron {
namespace {

// Reports injected scripts as a marker, as detections and as evidence, then sets flags from size
// windows and keyword pairs. The entry function runs four groups in order, and detection 34 comes
// before 130, so 34 is added first if both match. The last two groups set flags and add no hits.
void injected_keywords(const scan& s) {
    // The tree analysis looks for this marker once the script analysis is over.
    if (level(s, 0) && has_any(s, {460, 461}) && lacks(s, {498, 555, 586, 608, 621, 730, 749, 827, 844, 891, 919, 955}))
        add_marker(s, 336, detection::injected);

    // Like the marker rule this needs 460 or 461, but it adds keyword 1362, a size of at most 149
    // and the absence of three tags. Its exclusion lists are its own: keyword 498 blocks the
    // marker but not this detection.
    if (level(s, 0) && object_size(s) <= 149 && lacks_tags(s, {tag::head, tag::body, tag::a}) && has(s, {1362}) &&
        has_any(s, {460, 461}) &&
        lacks(s, {1132, 1133, 1134, 1135, 1136, 1137, 1138, 1139, 1140, 1141, 1142, 1143, 1144, 1261, 1282,
                  1318, 1328, 1355, 1361, 1363, 1364, 1365, 1366, 1383, 1395, 1396, 1397, 1404, 1405}) &&
        lacks_flat(s, {1953, 1955, 1956, 1957, 1958, 1959, 1960, 1979, 1980, 1981, 2075, 2127, 2131,
                       2132, 2133, 2134, 2135, 2253, 2436, 2437, 2438, 2439, 2483, 2485, 2524}))
        add_detection(s, 34, detection::injected);
}

void injected_sequences(const scan& s) {
    // The two sequences differ only in their last keyword, 1194 or 1345. Joining them in one
    // condition adds the detection once even if both occur.
    if (in_order(s, 150, {109, 1339, 1340, 1341, 1342, 109, 424, 1194}) ||
        in_order(s, 150, {109, 1339, 1340, 1341, 1342, 109, 424, 1345}))
        add_detection(s, 130, detection::injected);

    // Keyword 109 must stand at the very start of the text. Three continuations after 1343 are
    // accepted, and the negated sequences take back certain longer forms: 1343 followed by 1353
    // counts, but not if 1351 or 1387 comes next within the limit. A fifth 1194 also stops the
    // evidence.
    if (level(s, 2) && first_of(s, 109).at == 0 &&
        (in_order(s, 100, {109, 1270, 1343, 1353}) || in_order(s, 100, {109, 1270, 1343, 1371}) ||
         in_order(s, 100, {109, 1270, 1343, 1194})) &&
        !in_order(s, 100, {109, 1270, 1343, 1353, 1351}) && !in_order(s, 100, {109, 1270, 1343, 1353, 1387}) &&
        !in_order(s, 100, {109, 1270, 1343, 1194, 1387}) && !in_order(s, 100, {109, 1270, 1343, 1388}) &&
        count(s, 1194) <= 4)
        add_evidence(s, 132, detection::injected);
}

void keyword_sets_in_size_windows(const scan& s) {
    // This window overlaps the next rule's, but the two flags exclude each other: this rule
    // requires html and body tags, the next one refuses them.
    if (size_within(s, 19000, 20000) && has_tags(s, {tag::html, tag::body, tag::script}) &&
        lacks_tags(s, {tag::a, tag::img, tag::table}) && has(s, {122, 123, 124, 220, 221}) && has_command(s, 78))
        set_flag(s, 13, 0x80000);

    if (size_within(s, 19000, 21000) && is_page(s) && has_tags(s, {tag::script}) &&
        lacks_tags(s, {tag::html, tag::body, tag::a, tag::img, tag::table}) && has(s, {109, 122, 124, 248, 249, 294}) &&
        lacks(s, {103}))
        set_flag(s, 15, 0x100);

    if (level(s, 2) && size_within(s, 11000, 12000) && has(s, {132, 141, 142, 344, 347, 624}) && lacks_flat(s, {2370}))
        set_flag(s, 15, 0x200);

    // Shares its window and tag conditions with the next rule. Keywords 2 and 250 are needed here,
    // 109 there, so a script with all of them can set both flags at level 0.
    if (level(s, 0) && size_within(s, 1201, 5699) && lacks_tags(s, {tag::html, tag::body, tag::a}) &&
        has(s, {2, 122, 123, 124, 128, 132, 250, 352}))
        set_flag(s, 8, 0x10000000);

    if (size_within(s, 1201, 5699) && lacks_tags(s, {tag::html, tag::body, tag::a}) &&
        has(s, {109, 122, 123, 124, 128, 132, 352}))
        set_flag(s, 8, 0x20000000);
}

void keyword_pairs(const scan& s) {
    if (level(s, 2) && has(s, {199, 200}))
        set_flag(s, 4, 0x80000000);

    // Keyword 235 counts beside 234 here and beside 233 in the next rule. Keyword 970 blocks only
    // this pair.
    if (has(s, {234, 235}) && lacks(s, {970}))
        set_flag(s, 5, 0x80000000);

    if (level(s, 2) && has(s, {233, 235}))
        set_flag(s, 6, 0x1);

    if (has(s, {222}))
        set_flag(s, 5, 0x2000);
}

} // namespace

void check_injected_scripts(const scan& s) {
    injected_keywords(s);
    injected_sequences(s);
    keyword_sets_in_size_windows(s);
    keyword_pairs(s);
}

} // namespace talmiron

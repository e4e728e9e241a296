// Packed scripts, known by keywords that follow each other closely. The sequences that a rule forbids are variants
// which it must leave alone.
#include "script/rules/groups.h"

#include "script/terms/terms.h"

namespace talmiron {
namespace {

// Recognises packed scripts mainly by the order and closeness of keywords, with a few rules that
// need presence alone. The entry function runs the short sequences, then those with spared
// variants, then the rest. Matches do not end the search, so one script can collect several
// detections, added in the order of the rules. The very last rule sets a flag instead of adding a
// detection.
void short_sequences(const scan& s) {
    if (in_order(s, {125, 128, 1172, 1173}))
        add_detection(s, 80, detection::packed_script);

    if (has(s, {418, 1174, 1175, 1176, 1177}) && lacks(s, {1256}))
        add_detection(s, 81, detection::packed_script);

    // The longest identifier must have a length of at least 16. Both forbidden sequences use the
    // same limit as the wanted one, so widening one limit alone would shift the balance between
    // them.
    if (s.doc.longest_identifier > 15 && in_order(s, 260, {343, 643, 1182, 122, 1181, 109}) &&
        !in_order(s, 260, {343, 643, 1182, 1438, 1051, 122}) && !in_order(s, 260, {343, 933, 643, 1182, 1051, 122}))
        add_detection(s, 83, detection::packed_script);

    if (has(s, {2, 78, 128, 1173, 1183}))
        add_detection(s, 84, detection::packed_script);

    if (in_order(s, 60, {643, 2, 128, 1156, 1173}))
        add_detection(s, 85, detection::packed_script);

    // The two sequences are tested separately, so they may lie far apart in the text; the limit of
    // 20 applies within each.
    if (is_page(s) && in_order(s, 20, {1045, 125}) && in_order(s, 20, {128, 1184}))
        add_detection(s, 86, detection::packed_script);

    // The forbidden sequence extends the wanted 128, 125 by keyword 1292. Its limit is 70 instead
    // of 50, which leaves room for that extra keyword.
    if (in_order(s, 40, {1045, 643, 643}) && in_order(s, 50, {128, 125}) && !in_order(s, 70, {128, 125, 1292}) &&
        lacks(s, {1251}))
        add_detection(s, 87, detection::packed_script);

    if (in_order(s, 90, {1045, 109, 1181, 1053, 643}) && in_order(s, 60, {643, 343, 132, 122}))
        add_detection(s, 88, detection::packed_script);

    if (in_order(s, 60, {128, 125, 1173}))
        add_detection(s, 89, detection::packed_script);

    if (in_order(s, 45, {1045, 2}) && in_order(s, 60, {128, 1156, 1173}))
        add_detection(s, 90, detection::packed_script);
}

// Tells detection 92 which scripts to leave alone; one variant is enough. Most variants hold 132,
// 122, 1181, 123 and add a keyword around or between them, such as 237 at the end or 281 in front.
// The forms with an extra keyword in front have the widest limit, 300.
bool has_spared_variant(const scan& s) {
    return in_order(s, 70, {1045, 643, 2, 133, 122}) || in_order(s, 100, {132, 122, 1181, 123, 109, 237}) ||
           in_order(s, 100, {132, 643, 122, 1181, 123, 123, 109}) ||
           in_order(s, 190, {132, 122, 1181, 123, 109, 237}) || in_order(s, 100, {132, 122, 1181, 123, 78, 109}) ||
           in_order(s, 120, {132, 122, 1181, 123, 109, 1278}) || in_order(s, 120, {132, 643, 122, 1181, 123, 1298}) ||
           in_order(s, 300, {281, 132, 122, 1181, 123, 109}) || in_order(s, 300, {1247, 132, 122, 1181, 123, 109}) ||
           in_order(s, 300, {929, 132, 122, 1181, 123, 109});
}

void sequences_with_spared_variants(const scan& s) {
    // Differs from the next rule by the 643 between 132 and 122. It names its own spared variants
    // and does not call has_spared_variant, so a variant added there has no effect here.
    if (in_order(s, 130, {643, 132, 643, 122, 1181, 123, 109}) &&
        !in_order(s, 100, {132, 643, 122, 1181, 123, 123, 109}) &&
        !in_order(s, 130, {132, 643, 122, 1181, 123, 109, 1278}) &&
        !in_order(s, 120, {132, 643, 122, 1181, 123, 1298}) &&
        lacks(s, {950, 1218, 1250, 1255, 1257, 1283, 1285, 1290, 1292, 1311}))
        add_detection(s, 91, detection::packed_script);

    // Besides the variants and keywords, text 2168 in the href of an a tag also spares the script.
    if (in_order(s, 110, {643, 132, 122, 1181, 123, 109}) && !has_spared_variant(s) &&
        lacks(s, {950, 1250, 1255, 1257, 1283, 1285, 1289, 1290, 1292, 1329, 1427}) &&
        !a_tag_contains(s, tag::a, attribute::href, 2168))
        add_detection(s, 92, detection::packed_script);

    if (in_order(s, 300, {643, 643, 132, 643, 122, 249, 248, 249, 248, 249, 248, 249, 248, 1181, 78}))
        add_detection(s, 93, detection::packed_script);

    // Keywords 748 and 722 in close succession spare the script, though either alone does not. Up
    // to four occurrences of 1082 are tolerated.
    if (in_order(s, 130, {1045, 132, 122, 248, 253, 248, 2, 1156}) && !in_order(s, 20, {748, 722}) &&
        lacks(s, {1382}) && count(s, 1082) <= 4 && lacks_flat(s, {2432}))
        add_detection(s, 94, detection::packed_script);
}

void further_sequences(const scan& s) {
    if (in_order(s, 100, {248, 128, 2, 109}))
        add_detection(s, 95, detection::packed_script);

    // Opens like detection 88 but does not ask for 643 after 1053, and pairs that opening with a
    // different second sequence.
    if (in_order(s, 100, {1045, 109, 1181, 1053}) && in_order(s, 70, {643, 343, 643, 263, 122}))
        add_detection(s, 96, detection::packed_script);

    if (has(s, {1185}) && lacks_flat(s, {2308}))
        add_detection(s, 97, detection::packed_script);

    if (in_order(s, 200, {2, 248, 248, 53, 353, 53, 1156, 353, 103, 53, 1156}))
        add_detection(s, 98, detection::packed_script);

    if (has(s, {1186}))
        add_detection(s, 99, detection::packed_script);

    if (in_order(s, 140, {248, 128, 1184, 2, 643, 109}))
        add_detection(s, 100, detection::packed_script);

    // The same sequence as detection 85 with a limit of 80 instead of 60, so it also takes scripts
    // whose keywords lie a little further apart.
    if (in_order(s, 80, {643, 2, 128, 1156, 1173}))
        add_detection(s, 101, detection::packed_script);

    if (in_order(s, 80, {130, 424, 1188, 1187}))
        add_detection(s, 102, detection::packed_script);

    if (in_order(s, 110, {460, 2, 63, 92, 128, 1184}))
        add_detection(s, 103, detection::packed_script);

    if (in_order(s, 130, {248, 248, 126, 248, 109}) && lacks(s, {1238}))
        add_detection(s, 110, detection::packed_script);

    // Both sequences must occur. A 343 between 122 and 1181 within the same limit of 150 spares
    // the script.
    if (in_order(s, 40, {643, 643, 68}) && in_order(s, 150, {132, 122, 1181, 78}) &&
        !in_order(s, 150, {132, 122, 343, 1181, 78}) && lacks(s, {53, 732, 734, 748, 881, 919, 1233, 1234, 1341, 1352}))
        add_detection(s, 111, detection::packed_script);

    // Depends on switch 107 and sets a flag, so unlike the rules above it adds nothing that could
    // name the verdict.
    if (in_order(s, 300, {128, 1184, 1045, 1181, 123, 343, 128, 1184, 643, 128, 1184}) && switched_on(s, 107))
        set_flag(s, 22, 0x4000);
}

} // namespace

void check_packed_scripts(const scan& s) {
    short_sequences(s);
    sequences_with_spared_variants(s);
    further_sequences(s);
}

} // namespace talmiron

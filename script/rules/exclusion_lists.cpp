// Rules that consist mostly of their exceptions, and two that look at elements as well.
#include "script/rules/groups.h"

#include "script/terms/terms.h"

namespace talmiron {
namespace {

// Matches keyword sets and sequences, rules out scripts that hold listed other keywords, and
// reports the rest as flags, evidence or detections. The entry function runs five groups in a
// fixed order, so the intruder detections 123 and 124 are added ahead of the attack code detection
// 242. Where a rule needs elements, it goes from the script to the snippets' owner tags or to the
// attributes of object tags.
void keywords_with_exclusions(const scan& s) {
    if (has(s, {251, 252}) && lacks(s, {608, 663, 748, 786, 809, 842, 861, 892, 986, 1029}) && !is_ps(s) &&
        lacks_flat(s, {1816}))
        set_flag(s, 6, 0x800);

    if (has(s, {297, 1204}) && switched_on(s, 120))
        set_flag(s, 22, 0x8000000);

    if (level(s, 2) && in_order(s, 100, {1205, 1206}))
        add_evidence(s, 121, detection::intruder);

    // One of the nine keywords is enough, and so is one of the three settings: a page, command 78
    // or keyword 1488. The other conditions must all hold.
    if (level(s, 2) && object_size(s) <= 999999 && has_any(s, {1207, 1208, 1209, 1210, 1211, 1212, 1213, 1214, 1215}) &&
        (is_page(s) || has_command(s, 78) || has(s, {1488})) && lacks(s, {364, 985, 1261, 1277, 1366}) &&
        lacks_flat(s, {1828, 1829, 2118, 2372}) && switched_on(s, 122))
        set_flag(s, 22, 0x20000000);
}

void intruder_sequences(const scan& s) {
    if (in_order(s, 100, {63, 92, 128, 1184, 78}) && lacks(s, {642}))
        add_detection(s, 123, detection::intruder);

    // The long run of 133 after 1045 is not enough by itself. The histogram must also show many
    // numbers and a prominent one among them.
    if (in_order(s, 950, {1045, 133, 133, 133, 133, 133, 133, 133, 133, 133, 133}) &&
        lacks(s, {608, 856, 911, 1278, 1338, 1377, 1437, 1489}) && stat_has_many_numbers(histogram(s)) &&
        stat_has_a_prominent_number(histogram(s)) && lacks_flat(s, {2012, 2013, 2014, 2015}))
        add_detection(s, 124, detection::intruder);

    // Keyword 1053 has to occur at least twice; a single one gives no evidence.
    if (level(s, 2) && has(s, {63, 68, 323, 410, 1158}) && lacks(s, {816, 950, 1341}) && count(s, 1053) > 1)
        add_evidence(s, 129, detection::intruder);
}

// One matching snippet is enough. The owner is a pointer and is dereferenced only after is_tag has
// accepted it, so keep the tag test ahead of the attribute test.
bool has_link_with_click_handler(const scan& s) {
    return std::ranges::any_of(snippets(s.doc), [](const script_record& snippet) {
        return snippet.kind == script_kind::onclick && is_tag(snippet.owner, tag::a) &&
               has_attributes(*snippet.owner, {attribute::href});
    });
}

void keywords_with_elements(const scan& s) {
    if (level(s, 3) && has(s, {94, 95}) && has_link_with_click_handler(s))
        set_flag(s, 2, 0x80000);

    // The keyword tests come first, so object tags are examined only for scripts that pass them. A
    // single object whose classid contains text 152 completes the rule.
    if (has(s, {114, 115}) && lacks(s, {239, 905}) && some_opening_tag(s, tag::object, [&](const html_object& object) {
            return contains(s, attribute_text(object, attribute::classid), 152);
        }))
        set_flag(s, 26, 0x100);

    if (level(s, 2) && has(s, {100, 101}) && has_any(s, {102, 103}) && has_command(s, 78))
        set_flag(s, 3, 0x800);
}

void long_exclusion_lists(const scan& s) {
    // Keywords 86 and 89 are both required, but either of 88 and 303 will do.
    if (node_count(s) > 2 && has(s, {86, 89}) && has_any(s, {88, 303}) &&
        lacks(s, {471, 472, 478, 481, 482, 483, 495, 497, 532, 554, 557,  571,  573,  576,  642,  706,  738, 748,
                  764, 777, 829, 830, 831, 848, 867, 923, 985, 994, 1016, 1083, 1087, 1261, 1370, 1412, 1466}) &&
        count(s, 1409) <= 4 && count(s, 1180) <= 4 && lacks_flat(s, {1954, 2269, 2364, 2420, 2421, 2476}))
        set_flag(s, 0, 0x800);

    // The two count limits differ: five of keyword 738 still pass, but only four of 1409.
    if (object_size(s) > 70 && has(s, {10, 86, 206, 252}) &&
        lacks(s, {478, 494, 496, 505, 507, 533, 534, 558, 573, 575, 576, 577, 578, 582, 583,  622,  642,  706, 767,
                  776, 777, 780, 817, 845, 889, 923, 953, 954, 964, 974, 985, 986, 987, 1000, 1261, 1295, 1332}) &&
        count(s, 738) <= 5 && count(s, 1409) <= 4 && !is_ps(s) && lacks_flat(s, {2539}))
        set_flag(s, 7, 0x4000);
}

void keyword_spread_by_spaces(const scan& s) {
    // Keyword 6 is matched with spaces disregarded, while 1, 2 and 1450 go through the ordinary
    // keyword tests.
    if (has(s, {1, 2}) && lacks(s, {1450}) && has_any_flat_without_spaces(s, {6}))
        add_detection(s, 242, detection::attack_code);
}

} // namespace

void check_exclusion_lists(const scan& s) {
    keywords_with_exclusions(s);
    intruder_sequences(s);
    keywords_with_elements(s);
    long_exclusion_lists(s);
    keyword_spread_by_spaces(s);
}

} // namespace talmiron

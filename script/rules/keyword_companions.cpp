// Flags for keywords that count only without certain others, or only beside keyword 418.
#include "script/rules/groups.h"

#include "script/terms/terms.h"

namespace talmiron {
namespace {

// Sets flags in words 15 to 19 for keywords whose meaning depends on what else the script
// contains. The first group tests its keywords without regard to 418; the second returns at once
// when 418 is absent. Rules do not exclude one another, so several flags can result from one
// script, and no hits are added.
void keywords_with_exclusions(const scan& s) {
    if (level(s, 2) && has(s, {873}) && lacks_flat(s, {2238}))
        set_flag(s, 17, 0x100000);

    if (level(s, 3) && has(s, {872}) && lacks(s, {1067}) && lacks_flat(s, {2238}) && !is_ndb(s))
        set_flag(s, 17, 0x200000);

    // Up to 199 occurrences of keyword 1345 are tolerated.
    if (has(s, {813}) && count(s, 1345) <= 199 && lacks_flat(s, {1726, 1727, 1728}))
        set_flag(s, 17, 0x20000);

    if (level(s, 2) && has(s, {875}) && lacks_flat(s, {2238}))
        set_flag(s, 18, 0x2);

    if (level(s, 3) && has(s, {409, 737, 738, 739, 740}) && lacks(s, {785, 822, 1261}))
        set_flag(s, 16, 0x10000000);
}

void keywords_beside_418(const scan& s) {
    if (!has(s, {418}))
        return;

    // The exclusions reach beyond the script: text 2215 in the href of a link tag also stops the
    // flag.
    if (has(s, {630}) &&
        lacks(s, {8, 641, 675, 707, 710, 711, 732, 734, 785, 816, 853, 859, 893, 905, 950, 1017, 1070, 1381, 1473}) &&
        !a_tag_contains(s, tag::link, attribute::href, 2215) && lacks_flat(s, {2065, 2086, 2214}))
        set_flag(s, 15, 0x200000);

    // Two slashes followed by a space anywhere in the script text stop the flag.
    if (level(s, 3) && lacks_tags(s, {tag::html, tag::a, tag::img, tag::table}) && has(s, {78, 635}) &&
        lacks(s, {409, 572, 638, 641, 642, 643, 835}) && lacks_flat(s, {2463}) && !contains(script_text(s), "// "))
        set_flag(s, 15, 0x4000000);

    if (level(s, 3) && has(s, {772}) && lacks(s, {710, 739, 786, 808, 815, 846, 847, 919, 935, 1261}))
        set_flag(s, 17, 0x4);

    if (level(s, 2) && has(s, {897, 898, 899}))
        set_flag(s, 18, 0x1000);

    if (level(s, 2) && has(s, {1004}) && lacks(s, {641, 885, 1070}) && switched_on(s, 21))
        set_flag(s, 19, 0x1000000);

    if (level(s, 2) && has(s, {1005}) && switched_on(s, 22))
        set_flag(s, 19, 0x2000000);

    // Backslashes must outnumber the letter e by more than seventy to one. With two e's, 140
    // backslashes are not enough but 141 are; with no e at all, a single backslash passes this
    // test.
    if (object_size(s) <= 19999 && 70 * occurrences_of(s, 'e') < occurrences_of(s, '\\') &&
        lacks_flat(s, {2458, 2459}) && switched_on(s, 23))
        set_flag(s, 19, 0x4000000);
}

} // namespace

void check_keyword_companions(const scan& s) {
    keywords_with_exclusions(s);
    keywords_beside_418(s);
}

} // namespace talmiron

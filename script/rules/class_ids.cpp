// Flags for which a keyword in the script and the classid of an object element count alike, then lone keywords, and
// documents without an html tag.
#include "script/rules/groups.h"

#include "script/terms/terms.h"

namespace talmiron {
namespace {

// The flat_id keeps 892 and 893 apart from the keywords with those numbers. One matching object
// element is enough.
bool has_classid(const scan& s, flat_id k) {
    return some_opening_tag(s, tag::object, [&](const html_object& object) {
        return contains(s, attribute_text(object, attribute::classid), k);
    });
}

void classid_893_or_its_keyword(const scan& s) {
    // The object elements are searched only when the keyword is absent.
    if (!has(s, {546}) && !has_classid(s, 893))
        return;

    if (level(s, 3) && lacks(s, {574}))
        set_flag(s, 14, 0x400);

    // Needs no level, but a companion keyword. 19 occurrences of 1073 still pass, and the
    // twentieth cancels the flag.
    if (has_any(s, {34, 58, 206, 252, 258, 373}) &&
        lacks(s, {574, 595, 596, 597, 598, 599, 600, 601, 602, 603, 604,  616,  617,
                  620, 673, 674, 701, 702, 715, 856, 970, 996, 997, 1229, 1292, 1431}) &&
        count(s, 1073) <= 19 && count(s, 1068) <= 9 && !is_ps(s) && lacks_flat(s, {2021, 2022}))
        set_flag(s, 14, 0x10000);
}

void classid_892_or_its_keyword(const scan& s) {
    if (!has(s, {565}) && !has_classid(s, 892))
        return;

    if (lacks(s, {617, 1448}) && count(s, 737) <= 49 && count(s, 1449) <= 99 && lacks_flat(s, {1740, 1930}))
        set_flag(s, 14, 0x2000000);

    // Repeats the exclusions of the flag above and adds a level and a companion, so this flag is
    // never set without the other. Change the exclusions in both places to keep that true.
    if (level(s, 2) && has_any(s, {34, 58, 206, 252, 258, 373, 418}) && lacks(s, {617, 1448}) && count(s, 737) <= 49 &&
        count(s, 1449) <= 99 && lacks_flat(s, {1740, 1930}))
        set_flag(s, 14, 0x1000000);
}

void lone_keywords(const scan& s) {
    if (has(s, {561}))
        set_flag(s, 14, 0x100000);

    if (level(s, 2) && has_any(s, {562, 563}))
        set_flag(s, 14, 0x400000);

    if (level(s, 3) && has(s, {109, 424, 539, 540}))
        set_flag(s, 14, 0x8);

    if (level(s, 3) && has(s, {541}) && lacks(s, {1098}))
        set_flag(s, 14, 0x10);

    // Keyword 1098 does not matter here: beside 418 and 541 at level 3 it stops the flag above,
    // but not this one.
    if (level(s, 2) && has(s, {418, 541}))
        set_flag(s, 14, 0x20);

    if (level(s, 2) && has(s, {542}))
        set_flag(s, 14, 0x40);

    if (level(s, 2) && has(s, {43, 102, 109, 542}))
        set_flag(s, 14, 0x80);
}

void fragments_without_an_html_tag(const scan& s) {
    // With 100 e it takes 201 ampersands. The chain test stands last, so it is reached only when
    // all the other conditions hold.
    if (size_within(s, 1300, 5000) && lacks_tags(s, {tag::html, tag::a, tag::img}) &&
        2 * occurrences_of(s, 'e') < occurrences_of(s, '&') && has(s, {109, 122, 123, 124, 133}) &&
        switched_on(s, 25) && has_dotted_chain(s, 384, 384, {378, 378, 382, 383, 384, 378, 340}))
        set_flag(s, 19, 0x10000000);

    // Flag word 10 also holds the bits that measure_identifiers sets, so a new flag there needs a
    // free bit.
    if (size_within(s, 25001, 28999) && starts_with_tags(s, {tag::div}) && has_tags(s, {tag::script}) &&
        lacks_tags(s, {tag::html, tag::body, tag::a, tag::img}) && has(s, {122, 123, 124, 132, 140}) &&
        has_command(s, 78))
        set_flag(s, 10, 0x400);
}

} // namespace

// Only sets flags, and none of the four groups tests one, so they do not depend on each other's
// order.
void check_class_ids(const scan& s) {
    classid_893_or_its_keyword(s);
    classid_892_or_its_keyword(s);
    lone_keywords(s);
    fragments_without_an_html_tag(s);
}

} // namespace talmiron

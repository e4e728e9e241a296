// Pages that are known by their size and their first tags.
#include "script/rules/groups.h"

#include "script/terms/terms.h"

namespace talmiron {
namespace {

// The two hits share seven keywords, and neither excludes a keyword that the other needs, so one
// page can add both, 355 first.
void large_pages_with_a_script_first(const scan& s) {
    if (!size_within(s, 75001, 85999) || !starts_with_tags(s, {tag::html, tag::head, tag::script}) ||
        !lacks_tags(s, {tag::a, tag::img, tag::form}))
        return;

    if (has(s, {2, 41, 53, 109, 139, 140, 248, 253, 344, 347}) && has_command(s, 78))
        add_detection(s, 355, detection::attack_page);

    if (has(s, {2, 11, 41, 53, 139, 253, 344, 347, 354}) && has_command(s, 78) && lacks(s, {453, 777}))
        add_detection(s, 356, detection::attack_page);
}

void lone_keywords(const scan& s) {
    if (level(s, 2) && has(s, {427}) && lacks(s, {675}) && lacks_flat(s, {2465}))
        set_flag(s, 11, 0x80);

    if (has(s, {428}) && lacks(s, {617, 1004, 1284}))
        set_flag(s, 11, 0x100);

    if (level(s, 3) && has_any(s, {295, 296}))
        set_flag(s, 7, 0x20);
}

// No page can set two of these flags: the three lists of first tags rule each other out, whatever
// the sizes.
void first_tags_in_size_windows(const scan& s) {
    if (size_within(s, 5601, 23999) && starts_with_tags(s, {tag::html, tag::body, tag::script}) &&
        has(s, {2, 109, 253, 408, 409, 416}))
        set_flag(s, 10, 0x10);

    if (size_within(s, 1801, 2199) && starts_with_tags(s, {tag::html, tag::head, tag::title}) &&
        has(s, {10, 15, 58, 132, 134, 139, 142, 191, 215, 258, 347, 361, 387}))
        set_flag(s, 12, 0x2000);

    // The script tag has to come first, while meta and style may stand anywhere after it.
    if (size_within(s, 8101, 8299) && starts_with_tags(s, {tag::script}) && has_tags(s, {tag::meta, tag::style}) &&
        has(s, {63, 68, 109, 122, 123, 124, 294}))
        set_flag(s, 12, 0x4000);
}

} // namespace

// Only the first call adds detections, so it is the one whose place among the rules matters for
// the verdict's name.
void check_page_openings(const scan& s) {
    large_pages_with_a_script_first(s);
    lone_keywords(s);
    first_tags_in_size_windows(s);
}

} // namespace talmiron

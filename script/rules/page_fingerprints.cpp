// Each fingerprint knows one page, by its size, the tags that it has and lacks, and a few marks of its script.
#include "script/rules/groups.h"

#include "html/text/measures.h"
#include "script/terms/terms.h"

namespace talmiron {
namespace {

// A head and a script, and next to nothing for a person to look at.
bool is_bare_page(const scan& s) {
    // Title, style and body are left open here: a page with them can still pass, and a caller that
    // needs a body tests for it itself.
    return has_tags(s, {tag::html, tag::head, tag::script}) &&
           lacks_tags(s, {tag::meta, tag::link, tag::a, tag::div, tag::img, tag::table, tag::frame});
}

// Only whether the pattern occurs is kept, not where. The rules call this as their last condition,
// so the detector runs only once the rest of a rule holds.
bool has_pattern(const scan& s, std::uint32_t equality_pattern, std::size_t window) {
    return h3_detect_pattern_normalized(script_text(s), equality_pattern, window) != not_found;
}

// The last object of the document's opening if that has these tags, or else null.
const html_object* opening_ends_at(const scan& s, list_of<tag> ids) {
    // Null stands for a mismatch, so callers have to test the pointer before they read the object.
    return starts_with_tags(s, ids) ? nth_object(s, ids.size()) : nullptr;
}

// These are separate tests, not a chain: one page can add several hits, and moving a rule up or
// down can change which of them comes first and names the verdict.
void bare_pages_with_byte_patterns(const scan& s) {
    if (!level(s, 0) || !size_within(s, 3001, 89999) || !is_bare_page(s))
        return;

    if (has(s, {2, 109, 248, 249, 253}) && has_command(s, 78) && lacks(s, {103, 126}))
        add_detection(s, 343, detection::attack_page);

    if (has(s, {2, 248, 249}) && has_command(s, 78) && has_pattern(s, 0xf8fff8, 24))
        add_detection(s, 357, detection::attack_page);

    if (has(s, {2, 132, 142, 253}) && has_command(s, 78) && has_pattern(s, 0xf8fff8, 24))
        add_detection(s, 358, detection::attack_page);

    if (has(s, {2, 93, 132, 249, 253}) && has_command(s, 78) && has_pattern(s, 0x38c738, 22))
        add_detection(s, 359, detection::attack_page);

    if (has(s, {2, 122, 248}) && has_command(s, 78) && has_pattern(s, 0x38e318ff, 30))
        add_detection(s, 360, detection::attack_page);

    if (has(s, {2, 109, 248, 253}) && has_command(s, 78) && has_pattern(s, 0x38c738ff, 30))
        add_detection(s, 361, detection::attack_page);

    // Looser than the rule for hit 361: the same pattern and window, but no keyword 2 and no
    // command 78. Whatever adds 361 therefore adds 362 as well, and 361 has to stay ahead to be
    // the earlier hit.
    if (has(s, {109, 248, 253}) && has_pattern(s, 0x38c738ff, 30))
        add_detection(s, 362, detection::attack_page);

    if (has(s, {109, 249, 253}) && lacks(s, {18, 40, 54, 63}) && has_pattern(s, 0x38c738ff, 30))
        add_detection(s, 363, detection::attack_page);

    // No keyword is required, only absences, so the pattern is the sole positive sign beyond the
    // shared gate. The flat keyword is tested late because it may take a search of the script
    // text.
    if (lacks_tags(s, {tag::style, tag::h1, tag::input, tag::object}) && lacks(s, {103, 122, 128, 732, 1167, 1280}) &&
        lacks_flat(s, {2130}) && has_pattern(s, 0xd0c18018, 32))
        add_detection(s, 364, detection::attack_page);

    if (has(s, {109, 249, 253}) && lacks(s, {18, 40, 54, 63}) && has_pattern(s, 0x4e8207c0, 31))
        add_detection(s, 365, detection::attack_page);
}

// Cannot build on is_bare_page, which rejects the meta tag that this page must have.
void small_page_without_a_title(const scan& s) {
    if (level(s, 0) && size_within(s, 901, 949) && has_tags(s, {tag::html, tag::head, tag::meta, tag::script}) &&
        lacks_tags(s, {tag::title, tag::link, tag::a, tag::div, tag::img, tag::table, tag::frame}) &&
        has(s, {122, 123, 124}) && lacks(s, {410}) && lacks_flat(s, {2416}))
        add_detection(s, 377, detection::packed_page);
}

// Each rule carries its own gates, as no condition is common to all of them. Flags are or-ed into
// their words, so unlike the detections these can be reordered without changing the result.
void size_windows_and_keyword_sets(const scan& s) {
    if (size_within(s, 2501, 7499) && has_tags(s, {tag::html, tag::body, tag::script}) &&
        lacks_tags(s, {tag::head, tag::meta, tag::link, tag::a, tag::div, tag::img, tag::table, tag::frame}) &&
        has(s, {109, 126, 139, 141, 323, 344, 345, 349, 353}))
        set_flag(s, 12, 0x10);

    if (has(s, {109, 124, 342, 441}))
        set_flag(s, 13, 0x400000);

    if (has(s, {501}) && lacks(s, {816, 1189, 1349}))
        set_flag(s, 13, 0x800000);

    if (level(s, 2) && size_within(s, 1101, 1199) && has_tags(s, {tag::html, tag::head, tag::meta, tag::script}) &&
        lacks_tags(s, {tag::link, tag::a, tag::div, tag::img, tag::table, tag::frame}) &&
        has(s, {10, 34, 128, 353, 361}) && has_command(s, 78))
        set_flag(s, 13, 0x10000);

    // The tags are those of the first rule, but the sizes run from 5001 to 14999. A size of 6000
    // lies in both windows, so bits 0x10 and 0x20 of word 12 can be set together.
    if (level(s, 2) && size_within(s, 5001, 14999) && has_tags(s, {tag::html, tag::body, tag::script}) &&
        lacks_tags(s, {tag::head, tag::meta, tag::link, tag::a, tag::div, tag::img, tag::table, tag::frame}) &&
        has(s, {34, 63, 65, 109, 122, 124, 248, 263}))
        set_flag(s, 12, 0x20);

    if (has(s, {436}))
        set_flag(s, 11, 0x400000);

    if (level(s, 3) && size_within(s, 301, 499) && has(s, {122, 124, 132, 248, 249}) && has_command(s, 78))
        set_flag(s, 18, 0x8);

    if (size_within(s, 301, 499) && has(s, {2, 109, 122, 123, 124}))
        set_flag(s, 18, 0x10);

    if (has(s, {876}) && has_any(s, {206, 540}) && lacks(s, {833}) && lacks_flat(s, {2238}))
        set_flag(s, 18, 0x20);

    if (level(s, 2) && has(s, {102, 109, 789, 897, 898, 899, 900, 901}))
        set_flag(s, 18, 0x200);
}

void large_bare_pages_with_a_body(const scan& s) {
    if (!level(s, 0) || !is_bare_page(s) || !has_tags(s, {tag::body}))
        return;

    // The size limit is 83999 here and 85999 in the two rules below: at 85000 only hits 345 and
    // 354 can still be added.
    if (size_within(s, 80001, 83999) && first_has_attributes(s, tag::body, {attribute::onload}) &&
        has_pattern(s, 0x73bfdddf, 31))
        add_detection(s, 344, detection::attack_page);

    if (size_within(s, 80001, 85999) && lacks(s, {814}) && has_pattern(s, 0xffd84c, 24))
        add_detection(s, 345, detection::attack_page);

    if (size_within(s, 80001, 85999) && lacks(s, {814}) && has_pattern(s, 0x39df3e, 22))
        add_detection(s, 354, detection::attack_page);
}

// The script follows the title at once, either still in the head or as the first thing in the body.
void bare_pages_with_a_script_after_the_title(const scan& s) {
    if (!level(s, 0) || !is_bare_page(s))
        return;
    // At most one of the two pointers is set, since the fifth tag is a script in one list and a
    // head in the other. Each rule tests its pointer before the dereference, and that order must
    // stay.
    const html_object* in_head = opening_ends_at(s, {tag::html, tag::head, tag::title, tag::title, tag::script});
    const html_object* in_body =
        opening_ends_at(s, {tag::html, tag::head, tag::title, tag::title, tag::head, tag::body, tag::script});

    // The length test has to come before the reads at 3 and 4, which a very short text would not
    // have. A script that opens with "abc=" matches at 3, one that opens with "abcd=" at 4.
    if (size_within(s, 80001, 81999) && in_body && begins_with(s, attribute_text(*in_body, attribute::type), 419) &&
        script_length(s) > 100 && (script_text(s)[3] == '=' || script_text(s)[4] == '='))
        add_detection(s, 346, detection::attack_page);

    if (size_within(s, 82001, 85999) && in_head && in_head->inner_text.size() >= 15001 &&
        lacks_attributes(*in_head, {attribute::src, attribute::language}) &&
        begins_with(s, attribute_text(*in_head, attribute::type), 419) && lacks(s, {42, 70, 263}))
        add_detection(s, 347, detection::attack_page);

    if (size_within(s, 2801, 3499) && in_body && within(in_body->inner_text.size(), 501, 999) &&
        tags_follow(in_body->next, {tag::script, tag::script}) && lacks_attributes(*in_body, {attribute::src}) &&
        begins_with(s, attribute_text(*in_body, attribute::language), 498) && has(s, {127, 128}))
        add_detection(s, 348, detection::attack_page);

    // first_has_attributes is also false when there is no body tag, but in_body already proves
    // that there is one.
    if (size_within(s, 2801, 3499) && in_body && within(in_body->inner_text.size(), 501, 999) &&
        !first_has_attributes(s, tag::body, {attribute::style}) && lacks_attributes(*in_body, {attribute::type}) &&
        has(s, {2, 128}) && lacks(s, {353, 424}))
        add_detection(s, 349, detection::attack_page);

    // The script has to fill most of the page: even with the smallest script, 2801, in the largest
    // page, 3599, only 798 are left for the rest.
    if (size_within(s, 2901, 3599) && in_body && within(in_body->inner_text.size(), 2801, 3499) && has(s, {125}) &&
        has_any(s, {128, 410}))
        add_detection(s, 350, detection::attack_page);

    if (size_within(s, 79001, 82999) && in_head && in_head->inner_text.size() >= 30001 && lacks(s, {835, 1079}))
        add_detection(s, 351, detection::attack_page);
}

} // namespace

void check_page_fingerprints(const scan& s) {
    bare_pages_with_byte_patterns(s);
    small_page_without_a_title(s);
    size_windows_and_keyword_sets(s);
    large_bare_pages_with_a_body(s);
    bare_pages_with_a_script_after_the_title(s);
}

} // namespace talmiron

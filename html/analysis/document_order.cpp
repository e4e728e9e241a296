// Whoever injects a tag into somebody else's page mostly puts it before the first tag or after the last.
#include "html/analysis/analyses.h"
#include "html/analysis/tag_terms.h"
#include "html/text/measures.h"

namespace talmiron {
namespace {

// Of iframes with a source. Other iframe tags neither count nor end a run.
std::size_t longest_iframe_run(const scan& s) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (const html_object& iframe : objects(s.doc, tag::iframe)) {
        // A run goes on only while the tag just before is an iframe too, opening or closing. Two
        // sourced iframes with their closing tags, an img and a third sourced iframe give runs of
        // 2 and 1, so the answer is 2.
        if (!is_tag(iframe.prev, tag::iframe))
            run = 0;
        if (!iframe.is_closing && src_of(iframe).value.size() > 2)
            longest = std::max(longest, ++run);
    }
    return longest;
}

// The first test keeps out a document without tags, where both counts would be 0 and thus equal.
bool all_iframes(const scan& s) {
    return has_tags(s, {tag::iframe}) && htmlh_count_tags(s.doc, tag::iframe) == node_count(s);
}

// By the attributes' texts, so "01" is not "1".
bool is_sized(const html_object& object, list_of<string_view> sides) {
    // Each side is looked up on its own, so with {"0", "1"} a width of "1" and a height of "0"
    // pass, while "0px" does not.
    return is_one_of(attribute_text(object, attribute::width), sides) &&
           is_one_of(attribute_text(object, attribute::height), sides);
}

// The tag test has to come first, since the pointer is dereferenced for the other two.
bool is_iframe_with_own_server(const scan& s, const html_object* object) {
    return is_tag(object, tag::iframe) && is_http_with_server(src_of(*object)) &&
           is_server_string_uniq_to_iframes(s, src_of(*object));
}

void check_iframe_run(const scan& s) {
    // It takes a run of at least 83. The excluded keywords are sought in the iframe tags of the
    // whole document, not only in those of the run.
    if (level(s, 2) && longest_iframe_run(s) > 82 && !a_tag_contains(s, tag::iframe, attribute::name, 2460) &&
        !a_tag_contains_any(s, tag::iframe, attribute::src, {2509, 2282}))
        add_evidence(s, 207, detection::intruder);
}

// The three tests do not exclude each other: after two iframes, a script with ".la" in its server
// and "stat." in its URL sets both 0x200000 and 0x10000000.
void check_script_in_third_place(const scan& s) {
    const html_object* third = nth_object(s, 3);
    if (!is_tag(third, tag::script))
        return;
    const url_object& src = src_of(*third);

    if (starts_with_tags(s, {tag::iframe, tag::iframe}) && contains(src.server, ".la"))
        set_flag(s, 14, 0x200000);

    if (starts_with_tags(s, {tag::iframe, tag::iframe}) && contains(src.normalized_url, "stat."))
        set_flag(s, 14, 0x10000000);

    // starts_with_tags must stay ahead of the dereference, as it establishes that there is a first
    // object.
    if (level(s, 3) && starts_with_tags(s, {tag::script, tag::script}) &&
        has_attributes(*nth_object(s, 1), {attribute::src}) && contains(src.server, ".la"))
        set_flag(s, 14, 0x4000000);
}

void check_iframe_before_the_page(const scan& s) {
    const html_object* first = nth_object(s, 1);
    if (!has_tags(s, {tag::html}) || !is_iframe_with_own_server(s, first))
        return;
    const url_object& src = src_of(*first);

    if (level(s, 0) && is_sized(*first, {"0", "1"}) &&
        lacks_attributes(*first, {attribute::title, attribute::marginheight, attribute::marginwidth}) &&
        contains_none(s, src.value, {469, 467, 1094, 1574, 2337, 492}))
        add_detection(s, 320, detection::injected);

    // Here width and height need only be present, whatever their values, so this can add to rule
    // 320 for the same iframe.
    if (level(s, 0) && has_attributes(*first, {attribute::width, attribute::height}) && contains(s, src.value, 510) &&
        h3_var_entropy(src.server) > 1)
        add_evidence(s, 332, detection::injected);
}

// The two rules cannot both fire, since one wants both sides to be "5" and the other "0". Sides of
// "1", which count before the page, match neither.
void check_iframe_after_the_page(const scan& s, const html_object& iframe) {
    const url_object& src = src_of(iframe);

    if (level(s, 0) && is_sized(iframe, {"5"}) && has_attributes(iframe, {attribute::style}))
        add_detection(s, 322, detection::injected);

    // The first list is sought in the server alone, the second in the whole URL; a single match in
    // either holds the evidence back.
    if (level(s, 0) && is_sized(iframe, {"0"}) && contains_none(s, src.server, {891, 1132, 1080, 1332}) &&
        contains_none(s, src.value,
                      {1659, 1843, 1842, 1646, 1841, 1849, 2156, 2203, 2084, 2202, 2201, 2200, 1840, 2527, 2536}))
        add_evidence(s, 210, detection::injected);
}

// One script can meet both rules: the first judges its inner text and the document, the second its
// attributes and the server it loads from.
void check_script_after_the_page(const scan& s, const html_object& script) {
    const string_view server = src_of(script).server;

    if (level(s, 0) && lacks(s, {945, 1179, 1239, 1403, 1429}) && contains_all(s, script.inner_text, {41, 220}) &&
        contains_none(s, script.inner_text, {1064, 1109, 461}) && lacks_flat(s, {2369}))
        add_detection(s, 323, detection::injected);

    // Without the test for a server, a script with no server in its src would pass the list below,
    // as there would be nothing to match.
    if (level(s, 2) && present(server) && has_attributes(script, {attribute::language, attribute::charset}) &&
        contains_none(s, server, {472,  474, 475,  473,  479,  480,  481,  482,  483,  491,  485,  565,  896,
                                  596,  965, 971,  982,  996,  1003, 1021, 1087, 1092, 1153, 1225, 1305, 1304,
                                  1520, 911, 1577, 1714, 1713, 1814, 2003, 2004, 2005, 2006, 2007, 1815}))
        add_evidence(s, 202, detection::injected);
}

void check_tag_after_the_page(const scan& s) {
    // Only the tag right after the first closing html tag is judged; with a p in between, a
    // following script goes unnoticed here. An iframe that fails the server test also fails the
    // script test, and nothing happens.
    const html_object* next = after(first_closing_html(s.doc));
    if (is_iframe_with_own_server(s, next))
        check_iframe_after_the_page(s, *next);
    else if (is_tag(next, tag::script))
        check_script_after_the_page(s, *next);
}

// Hits 171 to 174 must be there already, as no check in this pipeline step adds them. Either hit
// of a pair is enough, and a page with one from each pair gets both flags.
void check_page_of_iframes(const scan& s) {
    if (level(s, 3) && all_iframes(s) && (has_hit(s, 172) || has_hit(s, 171)))
        set_flag(s, 12, 0x20000000);

    if (level(s, 3) && all_iframes(s) && (has_hit(s, 174) || has_hit(s, 173)))
        set_flag(s, 13, 0x80);
}

} // namespace

void check_document_order(const scan& s) {
    check_iframe_run(s);
    check_script_in_third_place(s);
    check_iframe_before_the_page(s);
    check_tag_after_the_page(s);
    check_page_of_iframes(s);
}

} // namespace talmiron

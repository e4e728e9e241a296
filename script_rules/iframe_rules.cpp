// Iframes that were injected into a page: too small to see, pointing to servers that the page does not otherwise use,
// and standing outside its own markup. The set runs once for each iframe, so a rule looks only at that iframe and a
// few neighbours.
#include "script/terms/terms.h"
#include "script_rules/rule_sets.h"

namespace talmiron {
namespace {

// ---- Size and style ----

bool has_hiding_style(const scan& s, const html_object& object) {
    const string_view style = attribute_text(object, attribute::style);
    return contains_all(s, style, {81, 80}) || contains_all(s, style, {82, 343});
}

// A size of 0 by 0 does not count as tiny.
bool is_tiny_or_invisible(const html_object& iframe) {
    const auto [shorter, longer] = std::minmax(iframe.width, iframe.height);
    return (shorter >= 0 && shorter <= 1 && longer > 0) || iframe.style_invisible;
}

bool is_flattened(const html_object& iframe) {
    const auto [shorter, longer] = std::minmax(iframe.width, iframe.height);
    return shorter == 0 && longer >= 2;
}

// ---- The source ----

bool loads(const html_object& object, scheme kind) {
    return has_source(object, kind) && !attribute_text(object, attribute::src).empty();
}

// Null unless the source is a web address with a server.
const url_object* web_source(const html_object& iframe) {
    const url_object* source = attribute_url(iframe, attribute::src);
    return loads(iframe, scheme::http) && present(source->server) ? source : nullptr;
}

bool is_marked(const scan& s, const url_object& source) {
    return contains_any(s, source.normalized_url, {1259, 1247, 1260});
}

bool is_suspect_address(const scan& s, string_view url) {
    return contains_any(s, url, {2491, 2495, 1349, 2493, 2494, 2490, 1540, 2283}) &&
           contains_none(s, url,
                         {1506, 1507, 1508, 1509, 1632, 1657, 1889, 1899, 1992, 2278, 2501, 2528, 2529, 2530, 2531,
                          2532, 2533, 2538}) &&
           !contains_all(s, url, {2535, 2534});
}

bool some_url_contains(const scan& s, flat_id k) {
    return strs_find_url_in_page(s.doc, flat_text(s.engine, k)) == 1;
}

// ---- Placement ----

// Alone in an html element that has more tags on both sides.
bool fills_inner_document(const html_object& iframe) {
    const html_object* end = after(&iframe, 2);
    return is_opening(iframe.prev, tag::html) && iframe.prev->prev && is_closing(end, tag::html) && end->next;
}

// Nothing but an html tag comes before it, and after its closing tag comes another iframe tag or nothing. At most one
// iframe of a document stands so.
bool leads_document(const html_object& iframe) {
    const html_object* behind = after(&iframe, 2);
    return (opens_document(iframe) || (is_opening(iframe.prev, tag::html) && opens_document(*iframe.prev))) &&
           is_closing(iframe.next, tag::iframe) && (!behind || behind->tag_id == tag::iframe);
}

// `end` is the tag that the rule takes for the iframe's closing one.
bool is_at_page_edge(const html_object& iframe, const html_object* end, list_of<tag> closed_before) {
    return opens_document(iframe) || (iframe.next && !iframe.next->next) || is_opening(iframe.prev, tag::body) ||
           is_closing(after(end), tag::body) ||
           std::ranges::any_of(closed_before, [&](tag id) { return is_closing(iframe.prev, id); });
}

bool begins_flattened_run(const html_object* iframe, std::size_t length) {
    for (; length > 0; --length, iframe = after(iframe, 2))
        if (!is_opening(iframe, tag::iframe) || !is_flattened(*iframe) || !lacks_attributes(*iframe, {attribute::id}) ||
            !loads(*iframe, scheme::none) || !is_closing(iframe->next, tag::iframe))
            return false;
    return true;
}

bool is_hidden_pixel(const scan& s, const html_object& object) {
    return !object.is_closing && object.width == 1 && object.height == 1 && has_hiding_style(s, object) &&
           loads(object, scheme::http) && object.next && object.next->is_closing;
}

} // namespace

void script_e_iframe_rules(const scan& s, const html_object& iframe) {
    if (!level(s, 0))
        return;
    const url_object* source = web_source(iframe);

    if ((iframe.height == 0 || iframe.height == 1) && fills_inner_document(iframe) &&
        lacks_attributes(iframe, {attribute::name, attribute::id}) && loads(iframe, scheme::http))
        add_evidence(s, 10002, detection::unnamed);

    if (source && htmlh_is_ip(source->server) && has_hiding_style(s, iframe) && is_marked(s, *source))
        add_detection(s, 10004, detection::scrambled_script);

    // The placement comes first, so that the URLs of a document are walked for one iframe only.
    if (source && leads_document(iframe) && lacks_attributes(iframe, {attribute::name}) &&
        is_tiny_or_invisible(iframe) && (htmlh_is_ip(source->server) || is_marked(s, *source)) &&
        !some_url_contains(s, 1455) && !some_url_contains(s, 1632))
        add_detection(s, 10005, detection::scrambled_script);

    if (lacks_tags(s, {tag::table}) && begins_flattened_run(&iframe, lacks_tags(s, {tag::html, tag::body}) ? 3 : 4))
        add_detection(s, 10006, detection::scrambled_script);

    if (level(s, 2) && node_count(s) == 4 && opens_document(iframe) && is_hidden_pixel(s, iframe) &&
        is_hidden_pixel(s, *after(&iframe, 2)))
        add_evidence(s, 10007, detection::unnamed);

    if (source && iframe.next_same_tag && is_tiny_or_invisible(iframe) &&
        is_at_page_edge(iframe, iframe.next_same_tag, {tag::table, tag::tr, tag::script, tag::html}) &&
        is_suspect_address(s, source->normalized_url) && is_server_string_uniq_to_iframes(s, *source))
        add_detection(s, 10009, detection::scrambled_script);

    if (iframe.next && has_attributes(iframe, {attribute::onload}) &&
        lacks_attributes(iframe, {attribute::src, attribute::width, attribute::height}) &&
        is_at_page_edge(iframe, iframe.next, {tag::table, tag::tr, tag::html}) &&
        contains_all(s, iframe.tag_text, {1684, 1686, 1685}))
        add_detection(s, 10111, detection::scrambled_script);
}

} // namespace talmiron

/*
 * Judges each opening iframe by its size, attributes, neighbouring tags and source, and turns what
 * it finds into flags, evidence and detections. The walk at the end of the code wraps an iframe
 * that has a source in one record and passes that record through the checks in a fixed order.
 * Early checks also leave marks in the record, which reach the URL report together with the source
 * text. The last three checks rely on their caller having made sure of an http source and no name.
 * An iframe without a source skips all this and meets only the rules in the walk itself.
 */
#include "html/analysis/analyses.h"
#include "html/analysis/tag_terms.h"
#include "html/analysis/url_report.h"
#include "html/text/measures.h"
#include "script_rules/rule_sets.h"

namespace talmiron {
namespace {

// An opening iframe that has a source.
struct iframe {
    // Both references point into the document's records, so the struct must not outlive the
    // document's tree.
    const html_object& object;
    const url_object& src;
    string_view style;
    std::uint32_t iframe_attribute_flags = 0; // for the URL report; no rule tests them

    bool has(list_of<attribute> ids) const { return has_attributes(object, ids); }
    bool lacks(list_of<attribute> ids) const { return lacks_attributes(object, ids); }
    // Marks only add up. No check takes one back, so a mark set early reaches the report whatever
    // the later checks decide.
    void mark(iframe_attribute_flag flag) { iframe_attribute_flags |= flag; }
};

// ---- Size ----

bool measures(const html_object& object, std::int32_t side) {
    // Both sides must match exactly. A side of -1 therefore fails here, as the callers ask only
    // for 0 or 1.
    return object.width == side && object.height == side;
}

bool has_size(const iframe& f) {
    return f.has({attribute::width, attribute::height});
}

bool has_a_side(const iframe& f, size_class size) {
    // One side is enough: an iframe of 0 by 600 has a side of class zero.
    return f.object.width_class == size || f.object.height_class == size;
}

bool is_zero_or_tiny(size_class size) {
    return size == size_class::zero || size == size_class::tiny;
}

// Here and below, a size that is no number counts as -1.
bool is_small(const iframe& f) {
    // The sizes must be given, because -1 would pass the upper bound. 4 by 4 is small and 5 by 1
    // is not, while a width that is given but is no number passes.
    return has_size(f) && f.object.width <= 4 && f.object.height <= 4;
}

// One side is given as an attribute, and the style has the keyword that goes with that side.
bool has_styled_side(const scan& s, const iframe& f, std::int32_t at_most = INT32_MAX) {
    // Without a limit any given side will do. With a limit of 4, a height of 4 passes and 5 does
    // not, and -1 passes too. Each side counts only with its own keyword, so a height cannot pair
    // with the keyword for the width.
    return (f.has({attribute::height}) && f.object.height <= at_most && contains(s, f.style, 2155)) ||
           (f.has({attribute::width}) && f.object.width <= at_most && contains(s, f.style, 145));
}

// ---- Attributes ----

bool is_anonymous(const iframe& f) {
    return f.lacks({attribute::title, attribute::name, attribute::id});
}

bool is_bare_pixel(const iframe& f) {
    return measures(f.object, 1) && is_http_with_server(f.src) && is_anonymous(f) &&
           f.lacks({attribute::marginheight, attribute::marginwidth, attribute::frameborder});
}

bool is_all_zeros(const iframe& f) {
    // The margins must be exactly "0", but the frameborder need only begin with it: "0px" passes
    // as a frameborder and fails as a margin.
    return measures(f.object, 0) && is_http_with_server(f.src) && is_anonymous(f) &&
           attribute_text(f.object, attribute::marginheight) == "0" &&
           attribute_text(f.object, attribute::marginwidth) == "0" &&
           starts_with(attribute_text(f.object, attribute::frameborder), "0");
}

// ---- Place and source ----

// The iframe's next tag is, as a rule, its own closing tag.
bool stands_before_a_body_tag(const iframe& f) {
    return tags_follow(f.object.next, {tag::iframe, tag::body});
}

bool ends_the_body(const iframe& f) {
    // The order matters: the first test shows that two more tags follow, so the second one can be
    // dereferenced.
    return stands_before_a_body_tag(f) && after(&f.object, 2)->is_closing;
}

bool has_own_server(const scan& s, const iframe& f) {
    return is_server_string_uniq_to_iframes(s, f.src);
}

// ---- The rules, in the order in which they run ----

// A side of 0 is always of class zero, so later rules need not mark it. A side of "1%" measures 1 without being tiny.
void mark_visibility(const scan& s, iframe& f) {
    if (has_a_side(f, size_class::tiny))
        f.mark(IFRAME_TINY);

    if (has_a_side(f, size_class::zero) || f.object.style_invisible)
        f.mark(IFRAME_HIDDEN);

    // The style must have at least six bytes and no space, and hold both keywords. The mark is
    // made at any level, and only the flag below depends on it. The rule on the source further
    // down works the same way.
    if (has_size(f) && f.has({attribute::alt}) && f.style.size() > 5 && !contains(f.style, " ") &&
        contains_all(s, f.style, {81, 80})) {
        f.mark(IFRAME_HIDDEN);
        if (level(s, 2))
            set_flag(s, 15, 0x2);
    }

    if (contains_any(s, f.src.value, {977, 978, 979})) {
        f.mark(IFRAME_MARKED_SOURCE);
        if (level(s, 2))
            set_flag(s, 15, 0x80000000);
    }
}

void check_styled_speck(const scan& s, iframe& f) {
    if (!present(f.style) || f.src.scheme == scheme::none)
        return;

    // The iframe is 0 by 0 and the tag two places on, past its own closing tag, opens the page. A
    // source that holds "$" or " + ", such as one still in pieces as a script would join them, is
    // passed over.
    if (level(s, 0) && measures(f.object, 0) && is_opening(after(&f.object, 2), tag::html) &&
        !contains(f.src.value, "$") && !contains(f.src.value, " + ") &&
        contains_none(s, f.src.value, {591, 1534, 1535, 1533, 2403, 2186})) {
        f.mark(IFRAME_BEFORE_PAGE);
        add_detection(s, 335, detection::injected);
    }

    // This needs 1 by 1 where the rule above needs 0 by 0, so at most one of the two holds for an
    // iframe.
    if (level(s, 0) && measures(f.object, 1) && contains(s, f.style, 1019) &&
        contains_none(s, f.src.value, {1221, 1303, 2158, 2313})) {
        f.mark(IFRAME_HIDDEN);
        add_detection(s, 338, detection::injected);
    }
}

// Three rules for the same kind of iframe. The first needs a style and the second needs none, and
// the second and third ask for different previous tags. The first and third can both hold, for a
// styled pixel with an alt right after an html tag. Each rule marks the iframe before its last
// test, so the report learns of the pixel even when no detection follows.
void check_bare_pixel(const scan& s, iframe& f) {
    if (!is_bare_pixel(f))
        return;
    const html_object* prev = f.object.prev;

    // One neighbour on either side is enough; an iframe that is the only tag in the document does
    // not count.
    if (level(s, 0) && present(f.style) && (prev || f.object.next)) {
        f.mark(IFRAME_TINY);
        if (htmlh_is_ip(f.src.server) && contains_none(s, f.src.value, {601, 1086, 537, 1445, 2119, 2323, 2461, 1446}))
            add_detection(s, 324, detection::injected);
    }

    if (level(s, 0) && !present(f.style) && is_tag(prev, tag::body) && contains_none(s, f.src.value, {998, 1694})) {
        f.mark(IFRAME_TINY);
        if (has_own_server(s, f))
            add_detection(s, 326, detection::injected);
    }

    if (f.has({attribute::alt}) && (!prev || is_tag(prev, tag::html))) {
        f.mark(IFRAME_TINY);
        if (has_own_server(s, f))
            add_detection(s, 330, detection::injected);
    }
}

void check_all_zeros(const scan& s, const iframe& f) {
    if (!is_all_zeros(f))
        return;

    // No tag at all may follow here, not even the iframe's own closing tag.
    if (level(s, 0) && f.object.prev && !f.object.next && contains_none(s, f.src.value, {904, 1034}) &&
        has_own_server(s, f))
        add_detection(s, 327, detection::packed_script);

    if (level(s, 2) && is_tag(f.object.prev, tag::body) &&
        contains_none(s, f.src.value, {564, 983,  1060, 1061, 1068, 1090, 1274, 493,  1323, 1344, 1476,
                                       517, 1327, 1000, 2059, 2058, 2057, 2056, 2365, 2055, 899}) &&
        has_own_server(s, f))
        add_evidence(s, 328, detection::injected);
}

void check_pair_of_pixels(const scan& s, const iframe& f) {
    // Two places on, since the iframe's closing tag normally comes between. There may be no such
    // tag, so its kind is asked before it is dereferenced. Only the first iframe's extension and
    // source text are tested; the second just needs a source.
    const html_object* second = after(&f.object, 2);
    if (level(s, 0) && measures(f.object, 1) && is_tag(second, tag::iframe) && measures(*second, 1) &&
        has_attributes(*second, {attribute::src}) && starts_with(f.src.extension, "jpg") &&
        !contains(s, f.src.value, 1545))
        add_detection(s, 321, detection::injected);
}

// This and the next two are for nameless iframes with an http source.
void check_before_a_body_tag(const scan& s, const iframe& f) {
    if (!stands_before_a_body_tag(f))
        return;
    // An iframe without these attributes can meet rules 15 and 71, while rule 137 asks for a size.
    // Rules 71 and 137 also differ on the style, so they never hold together.
    const bool unsized = f.lacks({attribute::width, attribute::height});
    const bool escaped_server = f.src.server_has_url_encoding;

    if (level(s, 0) && present(f.style) && measures(f.object, 1) && contains(s, f.src.value, 1162))
        add_detection(s, 340, detection::injected);

    if (level(s, 0) && unsized && contains(s, f.style, 32) && contains(s, f.src.value, 1249))
        add_detection(s, 15, detection::injected);

    if (level(s, 0) && escaped_server && unsized && present(f.style))
        add_detection(s, 71, detection::injected);

    if (level(s, 2) && escaped_server && (!present(f.style) || f.object.style_invisible) &&
        is_zero_or_tiny(f.object.width_class) && is_zero_or_tiny(f.object.height_class))
        add_evidence(s, 136, detection::injected);

    if (level(s, 0) && escaped_server && !present(f.style) && has_size(f) && f.has({attribute::frameborder}) &&
        contains_none(s, f.src.value, {1973, 1974}))
        add_detection(s, 137, detection::injected);
}

void check_after_the_page(const scan& s, const iframe& f) {
    // The iframe comes straight after the closing html tag. Detection 139 is only ever added on
    // top of 138.
    if (level(s, 0) && is_closing(f.object.prev, tag::html) && is_small(f) && f.lacks({attribute::onkeydown}) &&
        is_one_of(f.src.tld, {tld_id::ending_510, tld_id::ending_1251})) {
        add_detection(s, 138, detection::injected);
        if (contains(s, f.src.server, 1754))
            add_detection(s, 139, detection::injected);
    }
}

void check_own_server_by_ending(const scan& s, const iframe& f) {
    // Every rule below builds on this ending and on a server that no other part of the page uses,
    // so a new rule without these needs must go elsewhere.
    if (f.src.tld != tld_id::ending_1251 || !has_own_server(s, f))
        return;
    const bool last_with_frameborder = ends_the_body(f) && f.has({attribute::frameborder});
    const bool small_and_alone =
        last_with_frameborder && is_small(f) && f.lacks({attribute::onkeydown}) && is_tld_uniq_to_iframes(s, f.src.tld);

    if (level(s, 2) && small_and_alone && !contains(s, f.src.value, 1884))
        add_evidence(s, 147, detection::injected);

    if (level(s, 0) && small_and_alone && contains(s, f.src.server, 1883))
        add_detection(s, 148, detection::injected);

    // Any tag may follow and the styled side may have any size. The detection below is stricter:
    // the iframe ends the body, has a frameborder, and its styled side is at most 4.
    if (level(s, 2) && f.src.server_has_url_encoding && f.object.next && has_styled_side(s, f))
        add_evidence(s, 151, detection::injected);

    if (level(s, 0) && f.src.server_has_url_encoding && last_with_frameborder && has_styled_side(s, f, 4))
        add_detection(s, 152, detection::injected);
}

// Answers the iframe's attribute flags.
std::uint32_t judge_with_source(const scan& s, const html_object& object, const url_object& src) {
    iframe f{object, src, style_of(object)};
    // Keep this order: the hits are added as the checks run, and the order of hits matters for the
    // detection that names the document.
    mark_visibility(s, f);
    check_styled_speck(s, f);
    check_bare_pixel(s, f);
    check_all_zeros(s, f);
    check_pair_of_pixels(s, f);
    if (src.scheme == scheme::http && f.lacks({attribute::name})) {
        check_before_a_body_tag(s, f);
        check_after_the_page(s, f);
        check_own_server_by_ending(s, f);
    }
    return f.iframe_attribute_flags;
}

} // namespace

void analyze_iframes(const scan& s) {
    // The count only sizes the index: 6 iframe tags give 8 buckets, and with one or none the index
    // stays a single tree.
    url_report_index reported = make_url_report_index(s, htmlh_count_tags(s.doc, tag::iframe));
    for (const html_object& object : objects(s.doc, tag::iframe)) {
        if (object.is_closing)
            continue;
        const url_object* src = attribute_url(object, attribute::src);
        const std::uint32_t flags = src ? judge_with_source(s, object, *src) : 0;

        // This and the script rules below also apply to an iframe without a source, which is why
        // they stand outside the judging.
        if (level(s, 2) && attribute_text(object, attribute::name).size() > 1000)
            set_flag(s, 2, 0x1);

        script_e_iframe_rules(s, object);
        // Iframes with the same source text share one entry, where their marks are combined.
        if (src)
            add_to_url_report(s, reported, src->value, URL_SOURCE_IFRAME, flags);
    }
}

} // namespace talmiron

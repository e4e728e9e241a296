/*
 * Looks for object tags with telling class ids, attributes or neighbours and sets a flag for each
 * finding, with one rule that adds a detection instead. Each opening object goes through three
 * independent checks, which hand nothing to one another and write only through the scan. After the
 * walk, one more check compares the first tags of the page with known sequences.
 */
#include "html/analysis/analyses.h"
#include "html/analysis/tag_terms.h"

namespace talmiron {
namespace {

string_view classid_of(const html_object& object) {
    return attribute_text(object, attribute::classid);
}

// The host is asked about the origin once for each object.
void check_compiled_help(const scan& s, const html_object& object) {
    // The host's answer is the first operand, so putting the cheaper tests in front would change
    // how often the host is asked.
    if (was_in_chm(s.host) && lacks_tags(s, {tag::body, tag::title}) &&
        has_attributes(object, {attribute::classid, attribute::codebase}))
        set_flag(s, 17, 0x40000000);
}

// The tests do not exclude each other: one class id that holds several keywords sets several
// flags. Some flags also need a second sign, such as the id or the style, or the absence of other
// keywords.
void check_classid(const scan& s, const html_object& object) {
    const string_view classid = classid_of(object);

    if (level(s, 3) && contains(s, classid, 1065) && contains_none(s, classid, {1723, 1724}))
        set_flag(s, 17, 0x10000);

    if (level(s, 3) && contains(s, classid, 508))
        set_flag(s, 11, 0x40);

    if (level(s, 2) && contains(s, classid, 976) && contains(s, attribute_text(object, attribute::id), 279))
        set_flag(s, 15, 0x400000);

    if (contains(s, classid, 445))
        set_flag(s, 8, 0x40000);

    if (level(s, 2) && contains(s, classid, 463))
        set_flag(s, 9, 0x400000);

    if (level(s, 2) && contains(s, classid, 464))
        set_flag(s, 9, 0x800000);

    if (level(s, 2) && contains(s, classid, 465))
        set_flag(s, 9, 0x1000000);

    if (level(s, 3) && contains(s, classid, 423))
        set_flag(s, 26, 0x2000);

    if (level(s, 2) && contains(s, classid, 194))
        set_flag(s, 26, 0x800);

    if (level(s, 2) && contains(s, classid, 195))
        set_flag(s, 26, 0x4);

    if (level(s, 2) && contains(s, classid, 150) && contains_all(s, style_of(object), {80, 81}))
        set_flag(s, 3, 0x8000);
}

bool is_suspect_id(const scan& s, string_view id) {
    const auto begins = [&](flat_id k, std::size_t length) { return begins_alike(s, id, k, length); };
    // The id must share the first 6 bytes with keyword 279. Eight longer beginnings, of 7 to 13
    // bytes, are then let off. A new exception needs its own length beside its keyword.
    return begins(279, 6) && !begins(1101, 7) && !begins(1102, 9) && !begins(1104, 9) && !begins(1318, 9) &&
           !begins(1317, 13) && !begins(1316, 11) && !begins(2467, 11) && !begins(1076, 10);
}

void check_other_attributes(const scan& s, const html_object& object) {
    const string_view type = attribute_text(object, attribute::type);
    // An object without a codebase gives the text of no_url here, so no null test is needed.
    const string_view codebase = url_of(object, attribute::codebase).value;

    if (level(s, 2) && has_attributes(object, {attribute::data}) && !present(type))
        set_flag(s, 0, 0x1000);

    // The size is that of the whole scanned object, not of this tag: at most 299 bytes, in a
    // fragment without the usual page tags.
    if (level(s, 2) && object_size(s) <= 299 &&
        has_attributes(object, {attribute::classid, attribute::width, attribute::height, attribute::codebase}) &&
        lacks_attributes(object, {attribute::id}) &&
        lacks_tags(s, {tag::html, tag::body, tag::a, tag::param, tag::head}))
        set_flag(s, 17, 0x80000);

    if (has_tags(s, {tag::script}) && has_attributes(object, {attribute::classid}) &&
        is_suspect_id(s, attribute_text(object, attribute::id)) && !contains(s, codebase, 1108))
        set_flag(s, 16, 0x100000);

    if (level(s, 0) && is_opening(object.prev, tag::html) && !is_tag(object.next, tag::param) &&
        has_attributes(object, {attribute::classid}) &&
        lacks_attributes(object, {attribute::id, attribute::style, attribute::codebase}) &&
        begins_alike(s, type, 484, 23))
        add_detection(s, 329, detection::injected);

    if (level(s, 2) && contains(s, type, 358))
        set_flag(s, 0, 0x10);

    if (level(s, 2) && starts_with(codebase, "c:"))
        set_flag(s, 8, 0x2000000);
}

bool loads_code(const html_object& object) {
    // The search that calls this visits closing tags too, so they are ruled out here.
    return !object.is_closing && has_attributes(object, {attribute::classid, attribute::codebase});
}

// For pages whose fifth tag is a div.
bool has_marked_div_and_object(const scan& s) {
    // Callers must first make sure that the page has five tags, since the fifth is dereferenced
    // without a test. The && in each caller does that.
    return has_tags(s, {tag::script}) && contains(s, style_of(*nth_object(s, 5)), 32) &&
           some_tag(s, tag::object, [&](const html_object& object) {
               return loads_code(object) && has_attributes(object, {attribute::id, attribute::type}) &&
                      contains(s, classid_of(object), 994);
           });
}

void check_surrounding_page(const scan& s) {
    if (starts_with_tags(s, {tag::html, tag::head, tag::head, tag::body, tag::div}) && has_marked_div_and_object(s))
        set_flag(s, 16, 0x800000);

    if (starts_with_tags(s, {tag::html, tag::body, tag::head, tag::head, tag::div}) && has_marked_div_and_object(s))
        set_flag(s, 16, 0x1000000);

    // Tags are counted from 1, so the fourth is the img, and its source is the one looked at.
    if (starts_with_tags(s, {tag::html, tag::body, tag::br, tag::img, tag::br, tag::br, tag::body, tag::html}) &&
        contains_all(s, src_of(*nth_object(s, 4)).normalized_url, {506, 505}))
        set_flag(s, 11, 0x1);
}

} // namespace

void analyze_objects(const scan& s) {
    for (const html_object& object : objects(s.doc, tag::object)) {
        if (object.is_closing)
            continue;
        check_compiled_help(s, object);
        check_classid(s, object);
        check_other_attributes(s, object);
    }
    // Once for the page, after the walk. It runs even when there is no object tag, and its last
    // rule does not ask for one.
    check_surrounding_page(s);
}

} // namespace talmiron

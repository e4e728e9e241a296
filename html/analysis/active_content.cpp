/*
 * Fills the document's content flags in four passes: script elements and event handlers, objects
 * and applets, the parsed URLs, and attributes kept as plain text. Flags are only ever added, so a
 * pass cannot undo what another found, and two of them can set the same script URL flag. The level
 * does not affect the content flags; it only guards the extra set_flag calls.
 */
#include "html/analysis/analyses.h"
#include "html/analysis/tag_terms.h"

namespace talmiron {
namespace {

constexpr attribute event_handlers[] = {
    attribute::onabort,   attribute::onblur,      attribute::onchange,    attribute::onclick,    attribute::ondblclick,
    attribute::onerror,   attribute::onfocus,     attribute::onkeydown,   attribute::onkeypress, attribute::onkeyup,
    attribute::onload,    attribute::onmousedown, attribute::onmousemove, attribute::onmouseout, attribute::onmouseover,
    attribute::onmouseup, attribute::onreset,     attribute::onselect,    attribute::onsubmit,   attribute::onunload,
};

void note(const scan& s, content_flag flag) {
    s.doc.content_flags |= flag;
}

void note_scripts(const scan& s) {
    if (is_page(s) && has_tags(s, {tag::script}))
        note(s, content_script_element);

    // Unlike script elements, handlers count even when is_page is false. The search stops at the
    // first handler found in use.
    if (std::ranges::any_of(event_handlers,
                            [&](attribute id) { return htmlh_count_attributes_in_tags(s.doc, id) > 0; }))
        note(s, content_event_handler);
}

void note_objects(const scan& s) {
    if (has_tags(s, {tag::object}))
        note(s, content_object);

    for (const html_object& object : opening_objects(s.doc, tag::object)) {
        const string_view classid = attribute_text(object, attribute::classid);
        // The first prefix that fits decides, so one object adds at most one of these flags, but
        // several objects can add different ones.
        if (begins_with(s, classid, 30))
            note(s, content_classid_30);
        else if (begins_with(s, classid, 150))
            note(s, content_classid_150);
        else if (begins_with(s, classid, 31))
            note(s, content_classid_31);
    }

    // Applets share the flag of classid 31, though it is their code attribute that is searched,
    // for keyword 151.
    if (an_opening_tag_contains_any(s, tag::applet, attribute::code, {151}))
        note(s, content_classid_31);
}

void note_first_script_url(const scan& s) {
    for (const url_object& url : urls(s.doc)) {
        const bool obsolete = is_one_of(url.scheme, {scheme::mocha, scheme::livescript});
        // This must come before the return below. Only the first script URL is judged: mocha
        // followed by javascript sets both flags, while javascript followed by mocha sets only the
        // content flag.
        if (level(s, 3) && obsolete)
            set_flag(s, 6, 0x20);
        if (obsolete || is_one_of(url.scheme, {scheme::javascript, scheme::vbscript})) {
            note(s, content_script_url);
            return;
        }
    }
}

// These attributes can hold a URL, but the parser keeps them as plain text.
void note_script_in_plain_attributes(const scan& s) {
    constexpr flat_id script_marks[] = {352, 374, 376, 377};
    if (an_opening_tag_contains_any(s, tag::td, attribute::background, script_marks) ||
        an_opening_tag_contains_any(s, tag::table, attribute::background, script_marks) ||
        an_opening_tag_contains_any(s, tag::body, attribute::background, script_marks) ||
        an_opening_tag_contains_any(s, tag::meta, attribute::content, script_marks))
        note(s, content_script_url);

    // Only the last two of the four marks count here, and only in td. Whatever matches has also
    // matched above, so content_script_url is already noted.
    if (level(s, 3) && an_opening_tag_contains_any(s, tag::td, attribute::background, {376, 377}))
        set_flag(s, 6, 0x20);
}

} // namespace

void note_active_content(const scan& s) {
    note_scripts(s);
    note_objects(s);
    note_first_script_url(s);
    note_script_in_plain_attributes(s);
}

} // namespace talmiron

/*
 * Short rules that mostly need just one kind of tag each. A check walks the tags of its kind and
 * sets a flag, or whitelists the document, when an attribute or text matches. The checks share
 * nothing but the scan, and the pipeline runs some of them before the script text is final and
 * others after.
 */
#include "html/analysis/analyses.h"
#include "html/analysis/body_probe.h"
#include "html/analysis/tag_terms.h"

namespace talmiron {
namespace {

// Only the keyword's first match is looked at.
bool starts_a_word(const scan& s, string_view text, flat_id k) {
    const position at = find_flat(s, text, k);
    // With "open" as an example keyword, "open()" matches at 0 and ";open()" at 1 after a byte
    // that is no part of a name, so both pass; "reopen()" matches at 2 after an "e" and fails.
    // Testing for 0 first keeps the index from going below the start.
    return at == 0 || (at != not_found && !is_identifier_byte(text[at - 1]));
}

// Other kinds of tag in between do not end a run. The parser makes only closing tags of the kind that it does not know,
// so these runs take in closing tags.
std::size_t longest_run_of_tags_with(const scan& s, tag id, flat_id k) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (const html_object& object : objects(s.doc, id)) {
        // One tag without the keyword starts the count again: match, match, miss, match gives runs
        // of 1, 2, 0, 1 and the answer 2.
        run = contains(s, object.tag_text, k) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

} // namespace

void check_spans(const scan& s) {
    for (const html_object& span : opening_objects(s.doc, tag::span))
        if (level(s, 2) && contains(url_of(span, attribute::datasrc).normalized_url, "#") &&
            contains(s, attribute_text(span, attribute::dataformatas), 342))
            set_flag(s, 1, 0x800);
}

void check_metas(const scan& s) {
    for (const html_object& meta : opening_objects(s.doc, tag::meta)) {
        const string_view content = attribute_text(meta, attribute::content);

        // The content must hold "://", so a relative target does not count. Any one of the listed
        // keywords in the content lets the tag off, and so does a br or link tag right before it.
        if (level(s, 3) && !is_tag(meta.prev, tag::br) && !is_tag(meta.prev, tag::link) &&
            contains(s, attribute_text(meta, attribute::http_equiv), 40) && contains(s, content, 315) &&
            contains(content, "://") &&
            contains_none(s, content, {1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030, 1033, 537,  1048,
                                       1050, 1051, 1052, 1053, 1054, 1110, 1111, 1112, 1113, 1114, 1115}))
            set_flag(s, 16, 0x40000000);

        // A whitelisted document scores 0 points whatever else is found, so a wider match here
        // would silence all other rules.
        if (has_attributes(meta, {attribute::name}) && contains(s, content, 416))
            whitelist(s, 0, 0x1000);
    }
}

void check_embeds(const scan& s) {
    for (const html_object& embed : opening_objects(s.doc, tag::embed)) {
        const url_object& plugins = url_of(embed, attribute::pluginspage);
        // Either sign is enough: a javascript URL, or a semicolon anywhere in the address.
        if (level(s, 2) && (plugins.scheme == scheme::javascript || contains(plugins.value, ";")))
            set_flag(s, 2, 0x2000);
    }
}

void check_bodies(const scan& s) {
    for (const html_object& body : opening_objects(s.doc, tag::body))
        if (level(s, 2) && starts_a_word(s, attribute_text(body, attribute::onload), 44))
            set_flag(s, 0, 0x8000);

    // Asked once for the document, not for each body tag.
    if (level(s, 2) && a_script_holds_a_body_id(s, 349, 350))
        set_flag(s, 0, 0x10000);
}

void check_applets(const scan& s) {
    if (an_opening_tag_contains_any(s, tag::applet, attribute::code, {151}))
        set_flag(s, 3, 0x4);
}

void check_nameless_tags(const scan& s) {
    // One tag must hold both keywords, and at least 16 tags of the kind in a row must hold a
    // third. The tag with the pair need not belong to that run.
    if (level(s, 2) &&
        some_tag(s, tag::other,
                 [&](const html_object& other) {
                     return contains_all(s, other.tag_text, {394, 392});
                 }) &&
        longest_run_of_tags_with(s, tag::other, 393) > 15)
        set_flag(s, 6, 0x400000);
}

void check_style_elements(const scan& s) {
    // Both characters and one of the keywords must occur in the same style element; parts spread
    // over several elements do not add up.
    for (const html_object& style : opening_objects(s.doc, tag::style))
        if (level(s, 2) && contains(style.inner_text, "@") && contains(style.inner_text, "*") &&
            contains_any(s, style.inner_text, {51, 52, 53}))
            set_flag(s, 0, 0x200);
}

void check_html_tags(const scan& s) {
    if (some_opening_tag(s, tag::html, [&](const html_object& html) { return contains(s, html.tag_text, 418); }))
        whitelist(s, 0, 0x10000);

    if (level(s, 3) && has_tag_after_the_page(s.doc, tag::iframe))
        set_flag(s, 13, 0x1);
}

void check_images(const scan& s) {
    for (const html_object& image : opening_objects(s.doc, tag::img)) {
        // Only the server is searched, so the keyword in the path or query of an image does not
        // whitelist the document.
        if (contains(s, src_of(image).server, 391))
            whitelist(s, 0, 0x200);

        if (level(s, 2) && contains(s, url_of(image, attribute::dynsrc).normalized_url, 357))
            set_flag(s, 1, 0x10000);
    }
}

} // namespace talmiron

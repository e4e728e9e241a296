// Questions about a parsed document. Those that a rule may ask once per tag or URL take constant time.
#pragma once

#include "html/document/scan.h"

namespace talmiron {

// Opening and closing tags both count.
inline std::uint32_t htmlh_count_tags(const html_tree& doc, tag id) {
    return doc.tag_counts[index_of(id)];
}

inline std::uint32_t htmlh_count_attributes_in_tags(const html_tree& doc, attribute id) {
    return doc.attribute_counts[index_of(id)];
}

inline std::uint32_t htmlh_count_scripts(const html_tree& doc) {
    return doc.script_count;
}

std::uint32_t htmlh_count_protocols(const html_tree& doc, scheme id);
std::uint32_t htmlh_count_tlds_in_html_urls(const html_tree& doc, tld_id id);

// The nearest other object with that tag, or null. Walks the objects in between.
const html_object* htmlh_find_tag_forwards(const html_object& object, tag id);
const html_object* htmlh_find_tag_backwards(const html_object& object, tag id);

// Where the page proper ends; null when it is never closed.
const html_object* first_closing_html(const html_tree& doc);
// Whether such a tag comes anywhere after that.
bool has_tag_after_the_page(const html_tree& doc, tag id);

// Whether the attribute of some tag of that kind, opening or closing, contains the keyword. Walks all those tags.
bool a_tag_contains(const scan& s, tag id, attribute name, flat_id k);

// 1 when some URL, as written, contains the text, and 0 when none does; -1 for an absent text or a document without
// URLs. Walks all URLs.
std::int32_t strs_find_url_in_page(const html_tree& doc, string_view text);

// Whether no URL outside the iframes has a server with this ending.
bool is_tld_uniq_to_iframes(const scan& s, tld_id id);
// Whether the URL has a server, and no URL outside the iframes has one that contains its last two labels.
// The URL must be one of the document's. False when the host has no memory for the search.
bool is_server_string_uniq_to_iframes(const scan& s, const url_object& url);

// How many of the text statistics hold for the script text. Only for use once the histogram is filled.
std::uint32_t cstatistical_anomalies(html_tree& doc);

} // namespace talmiron

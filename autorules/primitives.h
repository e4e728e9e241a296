// The tests through which the automatic rules look at a document. They only read it, and an empty list always holds.
#pragma once

#include "autorules/rule.h"
#include "html/document/queries.h"

namespace talmiron {

inline bool has_tag(const html_tree& doc, tag id) {
    return doc.tag_lists[index_of(id)] != nullptr;
}

inline bool has_att(const html_tree& doc, attribute id) {
    return htmlh_count_attributes_in_tags(doc, id) > 0;
}

inline std::uint32_t count_objects(const html_tree& doc) {
    return doc.node_count;
}

inline bool has_string_in_mscript(const html_tree& doc, tree_id id) {
    return !strs_occurrences(doc.script_keyword_hits, id).empty();
}

// All of the list, or none of it.
bool autorule_has_tags(const html_tree& doc, stored_ids tags);
bool autorule_has_not_tags(const html_tree& doc, stored_ids tags);
bool autorule_has_atts(const html_tree& doc, stored_ids attributes);
bool autorule_has_not_atts(const html_tree& doc, stored_ids attributes);
bool autorule_has_strings(const html_tree& doc, std::span<const tree_id> keywords);
bool autorule_has_not_strings(const html_tree& doc, std::span<const tree_id> keywords);

bool autorule_count_strings(const html_tree& doc, std::span<const keyword_count_window> windows);

// Each of these costs a pass over the script text or the objects.
bool has_many_backslash_x(const html_tree& doc);
// A closing head tag counts too, so this holds for a script inside the head.
bool has_script_tag_before_head(const html_tree& doc);
bool has_script_tag_after_closing_html(const html_tree& doc);

} // namespace talmiron

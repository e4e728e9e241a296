/*
 * Answers yes or no about a parsed document for the row evaluator, mostly by looking up ids in the
 * lists and keyword hits that the document already holds. The list tests stop at the first id that
 * decides them.
 */
#include "autorules/primitives.h"

#include "html/text/measures.h"

namespace talmiron {
namespace {

// Ordinary script has a few hex escapes, for the odd character that cannot be written.
constexpr std::size_t most_ordinary_hex_escapes = 30;

} // namespace

// The ids must come without the table's closing -1, because has_tag uses each as an index into
// tag_lists.
bool autorule_has_tags(const html_tree& doc, stored_ids tags) {
    return std::ranges::all_of(tags, [&](std::int32_t id) { return has_tag(doc, static_cast<tag>(id)); });
}

bool autorule_has_not_tags(const html_tree& doc, stored_ids tags) {
    return std::ranges::none_of(tags, [&](std::int32_t id) { return has_tag(doc, static_cast<tag>(id)); });
}

bool autorule_has_atts(const html_tree& doc, stored_ids attributes) {
    return std::ranges::all_of(attributes, [&](std::int32_t id) { return has_att(doc, static_cast<attribute>(id)); });
}

bool autorule_has_not_atts(const html_tree& doc, stored_ids attributes) {
    return std::ranges::none_of(attributes, [&](std::int32_t id) { return has_att(doc, static_cast<attribute>(id)); });
}

bool autorule_has_strings(const html_tree& doc, std::span<const tree_id> keywords) {
    return std::ranges::all_of(keywords, [&](tree_id id) { return has_string_in_mscript(doc, id); });
}

bool autorule_has_not_strings(const html_tree& doc, std::span<const tree_id> keywords) {
    return std::ranges::none_of(keywords, [&](tree_id id) { return has_string_in_mscript(doc, id); });
}

bool autorule_count_strings(const html_tree& doc, std::span<const keyword_count_window> windows) {
    return std::ranges::all_of(windows, [&](const keyword_count_window& keyword) {
        // A window of 2 to 4 admits 2, 3 and 4 occurrences but not 5; with a minimum of 0 the
        // keyword may be missing.
        return keyword.count.admits(strs_occurrences(doc.script_keyword_hits, keyword.id).size());
    });
}

bool has_many_backslash_x(const html_tree& doc) {
    // Exactly 30 escapes are still ordinary; 31 are many.
    return count_str_in_buf(doc.script_text, "\\x") > most_ordinary_hex_escapes;
}

bool has_script_tag_before_head(const html_tree& doc) {
    const html_object* script = doc.tag_lists[index_of(tag::script)];
    // The list is null when the document has no script, which gives false before the pointer is
    // followed.
    return script && htmlh_find_tag_forwards(*script, tag::head);
}

bool has_script_tag_after_closing_html(const html_tree& doc) {
    return has_tag_after_the_page(doc, tag::script);
}

} // namespace talmiron

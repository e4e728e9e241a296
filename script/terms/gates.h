// The cheap tests that rules begin with: the level, the object's size and origin, the document's shape, and what
// earlier rules found. All windows are inclusive at both ends.
#pragma once

#include "engine/hits/hit_list.h"
#include "engine/host/queries.h"
#include "html/document/queries.h"

namespace talmiron {

// A rule without this gate runs at every level, -1 included.
inline bool level(const scan& s, int lowest) {
    return s.doc.heuristic_level >= lowest;
}

inline bool from_pdf(const scan& s) {
    return was_in_pdf(s.host);
}

inline bool from_swf(const scan& s) {
    return was_in_swf(s.host);
}

inline bool is_script_file(const scan& s) {
    return s.doc.is_script_file;
}

inline bool is_page(const scan& s) {
    return !s.doc.is_script_file;
}

// Of the whole object, as the host gave it.
inline std::uint64_t object_size(const scan& s) {
    return s.doc.object_size;
}

inline bool size_within(const scan& s, std::uint64_t low, std::uint64_t high) {
    return within(object_size(s), low, high);
}

// All snippets joined; decoded and normalised once the script analysis has begun.
inline string_view script_text(const scan& s) {
    return s.doc.script_text;
}

inline std::size_t script_length(const scan& s) {
    return s.doc.script_text.size;
}

inline bool length_within(const scan& s, std::size_t low, std::size_t high) {
    return within(script_length(s), low, high);
}

inline std::uint32_t snippet_count(const scan& s) {
    return htmlh_count_scripts(s.doc);
}

// Of tags, closing ones included.
inline std::uint32_t node_count(const scan& s) {
    return s.doc.node_count;
}

inline bool nodes_within(const scan& s, std::uint32_t low, std::uint32_t high) {
    return within(node_count(s), low, high);
}

// Opening or closing; null when the document has none.
inline const html_object* first_tag(const scan& s, tag id) {
    return s.doc.tag_lists[index_of(id)];
}

inline bool has_tags(const scan& s, list_of<tag> ids) {
    return std::ranges::all_of(ids, [&](tag id) { return first_tag(s, id) != nullptr; });
}

inline bool lacks_tags(const scan& s, list_of<tag> ids) {
    return std::ranges::none_of(ids, [&](tag id) { return first_tag(s, id) != nullptr; });
}

// Closing tags count like opening ones.
inline bool starts_with_tags(const scan& s, list_of<tag> ids) {
    return tags_follow(s.doc.object_chain, ids);
}

// Counted from 1; null in a shorter document.
inline const html_object* nth_object(const scan& s, std::size_t n) {
    return after(s.doc.object_chain, n - 1);
}

// Whether `test(object)` holds for some opening or closing tag of that kind.
template <class Test>
bool some_tag(const scan& s, tag id, Test test) {
    return std::ranges::any_of(objects(s.doc, id), test);
}

// The same for the opening tags alone, as most rules ask.
template <class Test>
bool some_opening_tag(const scan& s, tag id, Test test) {
    return std::ranges::any_of(opening_objects(s.doc, id), test);
}

// How often a byte occurs in the script text.
inline std::uint32_t occurrences_of(const scan& s, char c) {
    return s.doc.char_histogram[byte_value(c)];
}

inline const byte_histogram& histogram(const scan& s) {
    return s.doc.char_histogram;
}

inline std::uint32_t anomalies(const scan& s) {
    return cstatistical_anomalies(s.doc);
}

inline bool has_hit(const scan& s, std::uint32_t hit_id) {
    return html_has_hit(s.doc, hit_id);
}

inline bool has_flag(const scan& s, std::size_t word, std::uint32_t mask) {
    return (s.doc.heuristic_flags[word] & mask) != 0;
}

// For flag rules that the host can switch off by a number of their own. It goes last in a rule, so that the host is
// only asked about rules that would fire.
inline bool switched_on(const scan& s, std::uint32_t switch_off_id) {
    return !sigdb_locked(s.host, switch_off_id);
}

} // namespace talmiron

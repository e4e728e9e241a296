// Terms over single snippets, and over the place of the tag that owns one. A snippet's text is as the parser left it:
// none of the decoding of the joined script text has touched it.
#pragma once

#include "script/terms/flat_terms.h"
#include "script/terms/gates.h"

namespace talmiron {

inline bool one_snippet(const scan& s) {
    return snippet_count(s) == 1;
}

inline bool snippets_within(const scan& s, std::uint32_t low, std::uint32_t high) {
    return within(snippet_count(s), low, high);
}

// A test of a snippet's text.
using text_test = bool(const scan& s, string_view text);

// Whether the text of some snippet of `low` to `high` bytes passes the test.
bool some_snippet(const scan& s, std::size_t low, std::size_t high, text_test* test);

// Whether one snippet of `low` to `high` bytes contains all the keywords.
bool snippet_holds(const scan& s, std::size_t low, std::size_t high, flat_ids keywords);

// The owner of the first snippet whose text passes the test, or null. Later snippets get no second chance.
const html_object* owner_of_first_snippet(const scan& s, text_test* test);

// ---- Placement. A missing neighbour is no match. ----

inline bool opens_document(const html_object& object) {
    return object.prev == nullptr;
}

// The object is not the first of its kind, and comes right after some closing tag.
inline bool is_appended(const html_object& object) {
    return object.prev_same_tag && object.prev && object.prev->is_closing;
}

// What follows the next tag of the object's kind, which is normally its closing tag.
inline const html_object* after_element(const html_object& object) {
    return after(object.next_same_tag);
}

} // namespace talmiron

// Terms over the attributes of the document's tags, for pages that keep their script's data in elements. Working
// arrays come from the scan's pool.
#pragma once

#include "script/terms/gates.h"

namespace talmiron {

// Of the document's first tag of that kind; absent when either is missing.
inline string_view attribute_of_first(const scan& s, tag id, attribute name) {
    const html_object* object = first_tag(s, id);
    return object ? attribute_text(*object, name) : string_view{};
}

inline bool first_has_attributes(const scan& s, tag id, list_of<attribute> names) {
    const html_object* object = first_tag(s, id);
    return object && has_attributes(*object, names);
}

inline bool has_source(const html_object& object, scheme kind) {
    const url_object* source = attribute_url(object, attribute::src);
    return source && source->scheme == kind;
}

// How many tags have all the attributes. Walks the whole document.
std::size_t count_elements_with(const scan& s, list_of<attribute> names);

using element_test = bool(const scan& s, const html_object& object);

// The ids of all elements that pass the test are searched in one pass. When there is no memory for it, none is found.

// Whether one of them occurs in the script text.
bool script_names_element(const scan& s, element_test* test);
// Takes the first such element whose id occurs in any snippet, and answers the text of the first snippet that holds it.
// Absent when there is none.
string_view snippet_naming_element(const scan& s, element_test* test);

} // namespace talmiron

// Keywords are matched against texts in one form: lower case, one space for any run of white space, none at the start.
// These functions bring a text into that form, or strip one kind of byte from it. Each rewrites the caller's buffer in
// place, shrinks its size and writes a NUL at the new end; the bytes behind that NUL stay as they were. A null buffer
// is left alone.
#pragma once

#include "engine/base/text.h"
#include "html/text/place_set.h"

namespace talmiron {

// Tabs, line feeds and carriage returns count as spaces. NUL bytes are dropped.
void detecting_normalizer(text_buffer& text);

// The same, except that a NUL is a byte like any other.
void htmlh_normalize_buffer(text_buffer& text);

// Keeps the lines: a run of white space that holds a line feed becomes one line feed. NUL bytes and carriage returns
// are dropped.
void htmlh_enhanced_normalizer(text_buffer& text);

// The same, noting where it changed the text so that an escape may now begin there: where each of the decoded bytes
// that is a '%', a hex digit or a dropped byte went, and where another dropped byte was.
// Elsewhere the output is the input moved as a block.
void normalise_lines_noting(text_buffer& text, const place_set& decoded, place_set& changed);

// The same for a text that came out of htmlh_enhanced_normalizer and since then changed only at the places `decoded`.
// It visits only their neighbourhoods.
void normalise_lines_near(text_buffer& text, const place_set& decoded, place_set& changed);

// Drops NUL bytes and changes nothing else.
void shrinking_detecting_normalizer(text_buffer& text);

// The removers answer whether they removed anything.
bool htmlh_remove_spaces(text_buffer& text);
bool htmlh_remove_tabs(text_buffer& text);
bool htmlh_remove_backslashes(text_buffer& text);

// Removes each backslash that is followed by one of 0, a, b, c, f, n and t, together with that byte.
bool htmlh_remove_printf_formated_special_chars(text_buffer& text);

} // namespace talmiron

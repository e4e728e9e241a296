// The parser's work on attributes: giving a tag its values, URLs and snippets, and reading sizes and visibility from
// them. Everything comes from the document's pool.
#pragma once

#include "html/document/parse_scratch.h"

namespace talmiron {

// Also fills in the object's sizes and invisibility, which a tag without attributes keeps as the parser made them.
// False when the pool fails.
bool extract_attributes(html_parse_scratch& scratch, html_object& object, std::size_t name_length);

} // namespace talmiron

// The parser's work on attributes: giving a tag its values, URLs and snippets, and reading sizes and visibility from
// them. Everything comes from the document's pool.
#pragma once

#include "html/document/parse_scratch.h"

namespace talmiron {

// False when the pool fails.
bool extract_attributes(html_parse_scratch& scratch, html_object& object, std::size_t name_length);

// Fills in each object's sizes and invisibility, and whether the server of each URL is written with escapes.
void htmlh_calculate_attributes(const h3_engine& engine, html_tree& doc);

} // namespace talmiron

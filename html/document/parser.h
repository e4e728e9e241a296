// Turns the normalised scan buffer into a document. The parser is forgiving: it balances nothing, and finds tags inside
// comments and scripts too. The document comes from the pool and keeps views of the buffer, which must outlive it.
#pragma once

#include "engine/keywords/engine.h"
#include "html/document/document.h"

namespace talmiron {

// `text` is what the normaliser left of the `length` bytes that were read; `flags` are parse_flag bits.
// Null when the pool fails.
html_tree* htmlh_create_tree(const h3_engine& engine, string_view text, std::size_t length, std::uint32_t flags,
                             sm_pool& pool);

} // namespace talmiron

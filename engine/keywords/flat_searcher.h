// Finds one flat keyword, or any other needle, in a text. The context, the keywords' texts and their tables live on one
// host heap, and are only read after set-up.
#pragma once

#include "engine/keywords/boyer_moore.h"
#include "engine/keywords/vocabulary.h"

namespace talmiron {

struct flat_keyword {
    string_view pattern;        // absent for an open keyword
    const bm_tables* tables;    // null for a short keyword, and when the host had no room
    std::uint64_t byte_classes; // of its bytes, as byte_classes_of gives them
};

// A bit for each byte value modulo 64. A text can hold a keyword only if it has all of the keyword's bits.
std::uint64_t byte_classes_of(string_view text);

struct flex_context {
    std::array<flat_keyword, flat_keyword_count> keywords;
    void* flex_heap;
    services_table services;
};

// Null when the host refuses the heap or the context.
flex_context* flex_search_init(const host_link& host);
void flex_search_terminate(flex_context& flex);

// False when the host has no room for the text.
bool load_flat_keyword(flex_context& flex, const keyword_list_entry& entry);

// The first occurrence. A `limit` other than 0 confines the search to that many bytes, but only where Boyer-Moore
// tables are used: a short needle, or a keyword that is short or whose tables the host had no room for, is always
// searched in the whole text.
position flex_search(const flex_context& flex, string_view text, flat_id k, std::size_t limit = 0);
position flex_search_ni(string_view text, string_view needle, std::size_t limit = 0);

// Whether the text contains any of the keywords.
bool strs_multi_strstr(const flex_context& flex, string_view text, flat_ids keywords);

} // namespace talmiron

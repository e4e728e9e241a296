// Where the tree keywords occur in one text, and the questions that rules ask about it. A record lives in the pool of
// its search and refers to the text without copying it. Every query takes a null record as one without occurrences.
//
// Occurrences are kept by keyword and in position order, so presence and count take constant time and "first at or
// after p" is a binary search.
#pragma once

#include <array>

#include "engine/keywords/keyword_tree.h"

namespace talmiron {

struct strs_found {
    string_view text;
    const strs_tree* tree; // the tables below go by its reported_as
    // Those of keyword k are positions[first[k]] up to positions[first[k + 1]].
    std::array<std::uint32_t, tree_id_limit + 1> first;
    const std::uint32_t* positions;
    // Of the last occurrence, since a few ids have two texts.
    std::array<std::uint8_t, tree_id_limit> keyword_length;
};

// Null for a text too short to hold a keyword, and when the pool fails.
const strs_found* strs_search_in_tree(string_view text, const strs_tree& tree, sm_pool& pool);

inline std::span<const std::uint32_t> strs_occurrences(const strs_found* found, tree_id id) {
    if (!found)
        return {};
    const tree_id listed = found->tree->reported_as[id];
    return {found->positions + found->first[listed], found->positions + found->first[listed + 1U]};
}

std::size_t strs_get_strlen_from_found(const strs_found* found, tree_id id);

// `from` and `to` are inclusive; a `to` of 0 sets no upper bound.
bool strs_find_in_list(const strs_found* found, tree_id id, position from = 0, position to = 0);
std::uint32_t strs_count_in_list(const strs_found* found, tree_id id, position from = 0, position to = 0);
position strs_find_pos_in_list(const strs_found* found, tree_id id, position from = 0);

// How many different keywords occur, and how many occurrences there are in all.
std::uint32_t strs_count_stringtypes(const strs_found* found);
std::uint32_t count_all_found_strings(const strs_found* found);

// A sequence is one occurrence of each keyword, each starting after the one before.
bool strs_find_multistring(const strs_found* found, tree_ids ids);
// With its last start less than `span` bytes after its first.
bool strs_find_multistring_in_range(const strs_found* found, std::size_t span, tree_ids ids);
// The last start of the earliest sequence from `start` on whose last start is at most `span` bytes after its first.
// Without keywords, the byte before `start`, so that a look-up chained to it begins at `start`.
position strs_find_multistring_pos_in_range(const strs_found* found, std::size_t span, position start, tree_ids ids);

// A command is an occurrence with no letter on either side.
bool strs_is_command(string_view text, std::size_t keyword_length, position at);
position strs_find_command_pos_in_list(const strs_found* found, tree_id id, position from = 0);

} // namespace talmiron

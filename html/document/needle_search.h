// Searches many needles in many texts at once, in time linear in their total size. This is for needles that come from
// the document, whose number and length an attacker chooses. Working memory is the host's and goes back before the
// call returns.
#pragma once

#include <span>

#include "engine/base/text.h"
#include "engine/host/host_link.h"

namespace talmiron {

struct needle {
    string_view text;
    // The index of the first haystack that contains the text; stays not_found when there is none.
    std::size_t first_haystack = not_found;
    // Where the first match in that haystack starts, from find_needle_starts.
    position first_start = not_found;
};

// Two forms of the search that give the same answers: a walk along the fallbacks, or a table of steps that is quicker
// on long haystacks but costs a cell for each node and byte. Tests choose one; otherwise the sizes choose.
enum class needle_layout : std::uint8_t { chosen, walk, table };

// An empty needle is found in any haystack that is present, an absent one in none. False, with nothing found, when the
// host has no memory for the search.
bool find_needles(host_link& host, std::span<needle> needles, std::span<const string_view> haystacks,
                  needle_layout choice = needle_layout::chosen);
// The same, and where each first match starts, for a position more of memory for each byte of the needles.
bool find_needle_starts(host_link& host, std::span<needle> needles, std::span<const string_view> haystacks,
                        needle_layout choice = needle_layout::chosen);
// As if the haystacks did not hold the byte `ignored`: a needle that holds it is found nowhere.
bool find_needles_ignoring(host_link& host, std::span<needle> needles, std::span<const string_view> haystacks,
                           char ignored, needle_layout choice = needle_layout::chosen);

} // namespace talmiron

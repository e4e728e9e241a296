// Terms over the tree keywords of the script text. They only read the found-list: none looks at the text again.
#pragma once

#include "html/document/scan.h"

namespace talmiron {

inline std::uint32_t count(const scan& s, tree_id id) {
    return static_cast<std::uint32_t>(strs_occurrences(s.doc.script_keyword_hits, id).size());
}

bool has(const scan& s, tree_ids all);
bool has_any(const scan& s, tree_ids ids);
bool lacks(const scan& s, tree_ids all);

// The keyword with no letter on either side.
bool has_command(const scan& s, tree_id id);

// Each keyword starts after the one before.
bool in_order(const scan& s, tree_ids ids);
// And the last starts less than `span` bytes after the first.
bool in_order(const scan& s, std::size_t span, tree_ids ids);

// A walk forwards through the keywords, in which each step looks on from where the last one ended. Once a step finds
// nothing the trail is false and stays so:
//
//     const trail loop = follow(s).then(11).then_within(100, {21, 22});
//     if (loop && loop.at > 1000 && loop.then(31))
struct trail {
    const strs_found* found;
    position at;   // where the last step's last keyword starts
    position next; // where the next step begins to look

    explicit operator bool() const { return at != not_found; }

    trail then(tree_id id) const;
    trail then_each(tree_ids ids) const;
    trail then_times(std::size_t times, tree_id id) const;
    trail then_command(tree_id id) const;
    // The earliest sequence whose last keyword starts at most `span` bytes after its first: one byte more than
    // in_order allows. The span does not bound the distance from the step before.
    trail then_within(std::size_t span, tree_ids ids) const;
    trail then_times_within(std::size_t times, std::size_t span, tree_ids ids) const;
    // Lets the next step begin at this very keyword.
    trail here() const { return {found, at, at}; }
};

inline trail follow(const scan& s, position from = 0) {
    return {s.doc.script_keyword_hits, from, from};
}

} // namespace talmiron

// Terms over the flat keywords. Each search is a pass over its text, so these go last in a rule. An absent text
// contains nothing, and an open keyword is never found.
#pragma once

#include "html/document/scan.h"

namespace talmiron {

// ---- In any text ----

// The first match at or after `from`; a `from` of not_found finds nothing. In the final script text, what earlier
// searches found answers many questions without a search.
position find_flat(const scan& s, string_view text, flat_id k, position from = 0);

// The first match after the start of the previous one. A miss carries on, so a chain is checked once, at its end.
inline position next_flat(const scan& s, string_view text, flat_id k, position previous) {
    return previous == not_found ? not_found : find_flat(s, text, k, previous + 1);
}

inline bool contains(const scan& s, string_view text, flat_id k) {
    return flex_search(*s.engine.keywords.flex, text, k) != not_found;
}

bool contains_all(const scan& s, string_view text, flat_ids keywords);
bool contains_any(const scan& s, string_view text, flat_ids keywords);
bool contains_none(const scan& s, string_view text, flat_ids keywords);

bool equals(const scan& s, string_view text, flat_id k);
bool begins_with(const scan& s, string_view text, flat_id k);
// Whether the first `length` bytes of both are the same; a shorter keyword must therefore be the whole text.
bool begins_alike(const scan& s, string_view text, flat_id k, std::size_t length);

// Each keyword's first match after the start of the one before, beginning at `from`.
bool contains_in_order(const scan& s, string_view text, flat_ids keywords, position from = 0);
// Overlapping matches count.
bool contains_times(const scan& s, string_view text, flat_id k, std::size_t times, position from = 0);

// "The first match at or after p" for a p that never decreases. A match is kept until p passes it, so all the
// questions together cost one pass over the text.
class flat_cursor {
public:
    flat_cursor(const scan& s, string_view text, flat_id k) : s_(s), text_(text), k_(k) {}

    position from(position start);

private:
    const scan& s_;
    string_view text_;
    flat_id k_;
    std::optional<position> match_;
};

// ---- In the script text, once it is final ----

// These three remember their answers.
bool has_flat(const scan& s, flat_ids all);
bool has_any_flat(const scan& s, flat_ids keywords);
bool lacks_flat(const scan& s, flat_ids all);

// Some match of `second` starts at a match of `first`, or at most `reach` bytes after it.
bool has_flat_pair(const scan& s, flat_id first, flat_id second, std::size_t reach = SIZE_MAX);

// A run of member accesses, as a decoder loop leaves it: after a match of the start keyword, the text at each of the
// next dots begins with the next segment. Only the first match is one of `start`; the later ones are of `retry`. A
// chain has at least one segment.
bool has_dotted_chain(const scan& s, flat_id start, flat_id retry, flat_ids segments);
// At how many matches such a chain begins: for the rules that act once for each. Every match before a dot leads to
// that dot, so all of them count when its segments follow.
std::size_t dotted_chains(const scan& s, flat_id start, flat_id retry, flat_ids segments);

// As if the script text had no spaces, which one pass for all the keywords passes over. False when the host has no room
// for the search.
bool has_any_flat_without_spaces(const scan& s, flat_ids keywords);

} // namespace talmiron

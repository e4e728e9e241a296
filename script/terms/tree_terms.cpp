/*
 * Answers questions about the found-list of tree keywords, for a whole set at once or step by step
 * along a trail. Each step looks on from `next` and returns a new trail. After a step that finds
 * nothing, later steps hand the false trail back unchanged.
 */
#include "script/terms/tree_terms.h"

namespace talmiron {
namespace {

trail ending_at(const strs_found* found, position at) {
    // A keyword at 40 gives `next` 41, so the following step cannot match it again. A miss keeps
    // not_found in both fields.
    return {found, at, at == not_found ? not_found : at + 1};
}

} // namespace

bool has(const scan& s, tree_ids all) {
    return std::ranges::all_of(all, [&](tree_id id) { return count(s, id) > 0; });
}

bool has_any(const scan& s, tree_ids ids) {
    return std::ranges::any_of(ids, [&](tree_id id) { return count(s, id) > 0; });
}

bool lacks(const scan& s, tree_ids all) {
    return !has_any(s, all);
}

bool has_command(const scan& s, tree_id id) {
    return strs_find_command_pos_in_list(s.doc.script_keyword_hits, id) != not_found;
}

bool in_order(const scan& s, tree_ids ids) {
    return strs_find_multistring(s.doc.script_keyword_hits, ids);
}

bool in_order(const scan& s, std::size_t span, tree_ids ids) {
    return strs_find_multistring_in_range(s.doc.script_keyword_hits, span, ids);
}

trail trail::then(tree_id id) const {
    return *this ? ending_at(found, strs_find_pos_in_list(found, id, next)) : *this;
}

trail trail::then_each(tree_ids ids) const {
    return then_within(not_found, ids);
}

trail trail::then_times(std::size_t times, tree_id id) const {
    // A span of 0 is enough, because a sequence of one keyword starts and ends at the same
    // position.
    return then_times_within(times, 0, {id});
}

trail trail::then_command(tree_id id) const {
    return *this ? ending_at(found, strs_find_command_pos_in_list(found, id, next)) : *this;
}

trail trail::then_within(std::size_t span, tree_ids ids) const {
    return *this ? ending_at(found, strs_find_multistring_pos_in_range(found, span, next, ids)) : *this;
}

trail trail::then_times_within(std::size_t times, std::size_t span, tree_ids ids) const {
    trail reached = *this;
    for (; times > 0; --times)
        reached = reached.then_within(span, ids);
    return reached;
}

} // namespace talmiron

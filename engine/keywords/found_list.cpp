#include "engine/keywords/found_list.h"

#include <numeric>

namespace talmiron {
namespace {

// Occurrences as the search meets them, until their number per keyword is known. Newest page first.
struct match_page {
    static constexpr std::size_t capacity = 1024;

    match_page* previous;
    std::size_t count;
    std::array<std::uint32_t, capacity> positions;
    std::array<tree_id, capacity> ids;
};

// The pages take more memory than the finished list. Only a flood has more matches than this, and is searched twice.
constexpr std::size_t most_paged_matches = 2'000'000;

bool append(match_page*& page, const strs_match& match, sm_pool& pool) {
    if (!page || page->count == match_page::capacity) {
        auto* fresh = make<match_page>(pool);
        if (!fresh)
            return false;
        fresh->previous = page;
        page = fresh;
    }
    page->positions[page->count] = static_cast<std::uint32_t>(match.at);
    page->ids[page->count++] = match.id;
    return true;
}

// These two end a counting sort by keyword: `found.first` comes in holding where each keyword's positions end.
void place_from_pages(const match_page* page, strs_found& found, std::span<std::uint32_t> positions) {
    for (; page; page = page->previous)
        for (std::size_t i = page->count; i-- > 0;)
            positions[--found.first[page->ids[i]]] = page->positions[i];
}

void place_by_searching_again(const strs_tree& tree, strs_found& found, std::span<std::uint32_t> positions) {
    strs_for_each_match(tree, found.text, [&](const strs_match& match) {
        positions[--found.first[match.id]] = static_cast<std::uint32_t>(match.at);
        return true;
    });
    for (tree_id id = 0; id < tree_id_limit; ++id)
        std::reverse(positions.data() + found.first[id], positions.data() + found.first[id + 1U]);
}

std::span<const std::uint32_t> occurrences_from(const strs_found* found, tree_id id, position from) {
    const std::span all = strs_occurrences(found, id);
    return {from == 0 ? all.begin() : std::lower_bound(all.begin(), all.end(), from), all.end()};
}

} // namespace

const strs_found* strs_search_in_tree(string_view text, const strs_tree& tree, sm_pool& pool) {
    auto* found = text.size() >= shortest_tree_keyword ? make<strs_found>(pool) : nullptr;
    if (!found)
        return nullptr;
    found->text = text;
    found->tree = &tree;

    match_page* page = nullptr;
    std::size_t total = 0;
    bool complete = true;
    strs_for_each_match(tree, text, [&](const strs_match& match) {
        ++found->first[match.id];
        found->keyword_length[match.id] = static_cast<std::uint8_t>(match.length);
        complete = ++total > most_paged_matches || append(page, match, pool);
        return complete;
    });
    const std::span positions = complete ? make_array<std::uint32_t>(pool, total) : std::span<std::uint32_t>{};
    if (!positions.data())
        return nullptr;

    found->positions = positions.data();
    std::partial_sum(found->first.begin(), found->first.end(), found->first.begin());
    if (total <= most_paged_matches)
        place_from_pages(page, *found, positions);
    else
        place_by_searching_again(tree, *found, positions);
    return found;
}

std::size_t strs_get_strlen_from_found(const strs_found* found, tree_id id) {
    return found ? found->keyword_length[found->tree->reported_as[id]] : 0;
}

bool strs_find_in_list(const strs_found* found, tree_id id, position from, position to) {
    return strs_count_in_list(found, id, from, to) != 0;
}

std::uint32_t strs_count_in_list(const strs_found* found, tree_id id, position from, position to) {
    const std::span later = occurrences_from(found, id, from);
    const auto end = to == 0 ? later.end() : std::upper_bound(later.begin(), later.end(), to);
    return static_cast<std::uint32_t>(end - later.begin());
}

position strs_find_pos_in_list(const strs_found* found, tree_id id, position from) {
    const std::span later = occurrences_from(found, id, from);
    return later.empty() ? not_found : later.front();
}

std::uint32_t strs_count_stringtypes(const strs_found* found) {
    std::uint32_t types = 0;
    for (tree_id id = 0; id < tree_id_limit; ++id)
        types += strs_occurrences(found, id).empty() ? 0U : 1U;
    return types;
}

std::uint32_t count_all_found_strings(const strs_found* found) {
    std::uint32_t total = 0;
    for (tree_id id = 0; id < tree_id_limit; ++id)
        total += static_cast<std::uint32_t>(strs_occurrences(found, id).size());
    return total;
}

bool strs_find_multistring(const strs_found* found, tree_ids ids) {
    return ids.empty() || strs_find_multistring_pos_in_range(found, not_found, 0, ids) != not_found;
}

bool strs_find_multistring_in_range(const strs_found* found, std::size_t span, tree_ids ids) {
    return ids.empty() || (span > 0 && strs_find_multistring_pos_in_range(found, span - 1, 0, ids) != not_found);
}

position strs_find_multistring_pos_in_range(const strs_found* found, std::size_t span, position start, tree_ids ids) {
    if (ids.empty())
        return start - 1;
    if (std::ranges::any_of(ids, [&](tree_id id) { return strs_occurrences(found, id).empty(); }))
        return not_found;
    for (;;) {
        const position first = strs_find_pos_in_list(found, ids.front(), start);
        position last = first;
        for (std::size_t i = 1; i < ids.size() && last != not_found && last - first <= span; ++i)
            last = strs_find_pos_in_list(found, ids[i], last + 1);
        if (last == not_found || last - first <= span)
            return last;
        // A later start can only move `last` later, so no start more than a span before it is worth trying.
        start = last - span;
    }
}

bool strs_is_command(string_view text, std::size_t keyword_length, position at) {
    return (at == 0 || !is_letter(byte_at(text, at - 1))) && !is_letter(byte_at(text, at + keyword_length));
}

position strs_find_command_pos_in_list(const strs_found* found, tree_id id, position from) {
    for (const position at : occurrences_from(found, id, from))
        if (strs_is_command(found->text, strs_get_strlen_from_found(found, id), at))
            return at;
    return not_found;
}

} // namespace talmiron

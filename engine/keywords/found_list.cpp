#include "engine/keywords/found_list.h"

#include <algorithm>
#include <memory>
#include <new>
#include <numeric>

namespace talmiron {
namespace {

// The starts at which keywords occur, as the search meets them, until the number of matches per keyword is known;
// oldest page first. A start takes one word: the node that its walk reached, and in the bits above it how far it lies
// past the start before. A step too long for them is written out in the word after.
struct match_page {
    static constexpr std::size_t capacity = 2048; // words

    match_page* next;
    std::size_t count; // set when the next page is begun, or the search ends
    std::array<std::uint32_t, capacity> words;
};

constexpr unsigned node_bits = 24;
static_assert(2 * most_tree_keywords < 1U << node_bits, "a keyword adds two nodes at most");
constexpr std::uint32_t long_step = (1U << (32U - node_bits)) - 1;
constexpr std::size_t most_words_per_start = 2;

// The pages take memory beside the finished list. Sixteen megabytes hold a start at every second byte of the seven
// megabytes of script that six snippets of the largest object make. Only a denser flood is searched twice instead:
// once to count and once to place.
constexpr std::size_t most_pages = (16U << 20U) / sizeof(match_page);

struct match_pages {
    match_page* first = nullptr;
    match_page* last = nullptr;
    std::uint32_t* next_word = nullptr;
    // From here on, the last page has no room for another start.
    const std::uint32_t* full = nullptr;
    std::size_t count = 0;
    position previous = 0;
    bool complete = true; // every start so far is on a page
};

void close_last_page(match_pages& pages) {
    if (pages.last)
        pages.last->count = static_cast<std::size_t>(pages.next_word - pages.last->words.data());
}

// False when the pool fails. When there are pages enough, the starts stay off them.
bool begin_page(match_pages& pages, sm_pool& pool) {
    pages.complete = pages.count < most_pages;
    // Not cleared: only the words before `count` are read.
    void* block = pages.complete ? smmalloc(pool, sizeof(match_page)) : nullptr;
    if (!block)
        return !pages.complete;
    auto* fresh = ::new (block) match_page;
    fresh->next = nullptr;
    close_last_page(pages);
    (pages.last ? pages.last->next : pages.first) = fresh;
    pages.last = fresh;
    pages.next_word = fresh->words.data();
    pages.full = fresh->words.data() + match_page::capacity - most_words_per_start + 1;
    ++pages.count;
    return true;
}

bool append(match_pages& pages, position at, std::uint32_t node, sm_pool& pool) {
    if (pages.next_word >= pages.full) {
        if (!begin_page(pages, pool))
            return false;
        if (!pages.complete)
            return true;
    }
    const position step = at - pages.previous;
    if (step < long_step) {
        *pages.next_word++ = static_cast<std::uint32_t>(step) << node_bits | node;
    } else {
        *pages.next_word++ = long_step << node_bits | node;
        *pages.next_word++ = static_cast<std::uint32_t>(at);
    }
    pages.previous = at;
    return true;
}

template <class Visit>
void for_each_paged_start(const match_page* page, Visit visit) {
    position at = 0;
    for (; page; page = page->next) {
        for (std::size_t i = 0; i < page->count;) {
            const std::uint32_t word = page->words[i++];
            const std::uint32_t step = word >> node_bits;
            at = step == long_step ? page->words[i++] : at + step;
            visit(at, word & ((1U << node_bits) - 1));
        }
    }
}

// A counting sort by keyword. `found.first` comes in holding how many positions each keyword has; `for_each` calls
// its argument with each start in the order of the text. A flood repeats one keyword, and a cursor in memory would
// make each match wait for the store of the one before, so the cursor of a run of one keyword waits aside.
template <class ForEach>
void place_by_keyword(strs_found& found, const strs_tree& tree, std::span<std::uint32_t> positions, ForEach for_each) {
    std::exclusive_scan(found.first.begin(), found.first.end(), found.first.begin(), std::uint32_t{0});
    // The length of a keyword is that of its last match, so it is written when a run ends.
    tree_id last = 0;
    std::uint32_t cursor = found.first[last];
    std::uint16_t length = 0;
    const strs_walk_node* const nodes = tree.nodes;
    const strs_path_leaf* const path_leaves = tree.path_leaves;
    for_each([&](position at, std::uint32_t node) {
        for (const strs_path_leaf& ending : std::span(path_leaves + nodes[node].leaves, nodes[node].path_leaf_count)) {
            if (ending.id != last) {
                found.first[last] = cursor;
                found.keyword_length[last] = static_cast<std::uint8_t>(length);
                cursor = found.first[last = ending.id];
            }
            positions[cursor++] = static_cast<std::uint32_t>(at);
            length = ending.length;
        }
        return true;
    });
    found.first[last] = cursor;
    found.keyword_length[last] = static_cast<std::uint8_t>(length);
    // Each keyword's start has moved on to the next one's.
    std::shift_right(found.first.begin(), found.first.end() - 1, 1);
    found.first.front() = 0;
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

    // The starts are counted by the node that their walks reached, and those of a run of one node wait aside, for
    // the reason given above.
    const std::span starts_at = make_array<std::uint32_t>(pool, std::size_t{tree.node_count} + 1);
    if (!starts_at.data())
        return nullptr;
    std::uint32_t last = 0;
    std::uint32_t run = 0;
    match_pages pages;
    bool failed = false;
    strs_for_each_hit(tree, text, [&](position at, std::uint32_t node) {
        if (node != last) {
            starts_at[last] += run;
            last = node;
            run = 0;
        }
        ++run;
        failed = pages.complete && !append(pages, at, node, pool);
        return !failed;
    });
    starts_at[last] += run;
    close_last_page(pages);
    for (std::uint32_t node = 0; tree.finished && node < tree.node_count; ++node)
        for (const strs_path_leaf& ending : strs_keywords_at(tree, node))
            found->first[ending.id] += starts_at[node];
    const std::uint32_t total = std::accumulate(found->first.begin(), found->first.end(), std::uint32_t{0});
    // Not cleared: the placing fills every slot.
    auto* const slots = failed ? nullptr : static_cast<std::uint32_t*>(take_bytes(pool, std::uint64_t{total} * 4));
    if (!slots)
        return nullptr;
    std::uninitialized_default_construct_n(slots, total);
    const std::span positions(slots, total);

    found->positions = positions.data();
    if (pages.complete)
        place_by_keyword(*found, tree, positions, [&](auto visit) { for_each_paged_start(pages.first, visit); });
    else
        place_by_keyword(*found, tree, positions, [&](auto visit) { strs_for_each_hit(tree, text, visit); });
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

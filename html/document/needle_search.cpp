// An Aho-Corasick automaton. Its trie is built a level at a time from the sorted needles, which puts the children of
// a node side by side and needs no table of edges: a node costs 17 bytes, and a byte of a needle at most one node.
//
// A step walks the fallbacks until some node has a child for the byte. When the haystacks are long and the trie small,
// a table of every node's step on every byte that some needle holds replaces that walk with one look-up, and a byte
// that no needle holds shares a single column, which leads back to the root.
#include "html/document/needle_search.h"

#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include "engine/base/words.h"

namespace talmiron {
namespace {

using node_id = std::uint32_t;
constexpr node_id root = 0;
constexpr std::uint32_t unseen = std::numeric_limits<std::uint32_t>::max();
// Searches of a long haystack that go on side by side, from its quarters.
constexpr std::uint32_t automaton_lanes = 4;

// Far beyond what a document can give rise to, and their size fits a 32-bit size_t.
constexpr std::uint64_t most_nodes = 100'000'000;

// The lanes of all haystacks have to be told apart in 32 bits; a document gives rise to far fewer.
constexpr std::size_t most_haystacks = (unseen - 1) / automaton_lanes;

// Enough of what all needles begin with to skip most of a text, and too little to make `find` slow on any.
constexpr std::size_t longest_lead = 4;

// A table of 2 MiB at most, which stays in the caches well enough to beat the walk. It takes a cell for each node and
// column, all written before the search starts, so it pays only where the haystacks have more bytes than it has cells.
using table_cell = std::uint16_t;
constexpr std::uint64_t most_table_cells = 1 << 20;
constexpr std::uint64_t most_tabled_nodes = std::uint64_t{std::numeric_limits<table_cell>::max()} + 1;

struct entry {
    string_view text;
    needle* owner;
    node_id reached;
};

// What a step and a mark read of a node, side by side: in a large trie, each line of memory costs a miss. A step
// along a chain of single children so reads one line, the child's.
struct node {
    node_id first_child;      // root when there is none
    node_id fallback;         // the longest proper suffix that is in the trie too
    std::uint32_t first_seen; // lanes times the haystack's number, plus the lane; unseen at first
    // A node's children have distinct labels, so there are at most 256 and the count less one fits a byte.
    std::uint8_t more_children;
    char label; // the last byte of the node's text
};

// A byte that the search passes over as if the haystacks did not hold it, or none.
using ignored_byte = std::optional<char>;

// The bytes that some needle holds get a column each, in byte order after column 0, which the others share. An ignored
// byte, which no needle holds, gets the last column, in which each node leads to itself.
struct byte_columns {
    std::array<std::uint16_t, 256> of{};
    std::uint32_t count = 1;
    ignored_byte ignored;

    byte_columns(std::span<const entry> entries, ignored_byte passed_over) : ignored(passed_over) {
        std::array<bool, 256> held{};
        for (const entry& e : entries)
            for (const char c : e.text)
                held[byte_value(c)] = true;
        for (std::size_t byte = 0; byte < held.size(); ++byte)
            if (held[byte])
                of[byte] = static_cast<std::uint16_t>(count++);
        if (ignored)
            of[byte_value(*ignored)] = static_cast<std::uint16_t>(count++);
    }

    bool is_ignored(char c) const { return ignored == c; }
};

std::size_t common_prefix_length(string_view a, string_view b) {
    return static_cast<std::size_t>(std::ranges::mismatch(a, b).in1 - a.begin());
}

std::uint64_t count_nodes(std::span<const entry> sorted) {
    std::uint64_t count = 1;
    string_view previous;
    for (const entry& next : sorted) {
        count += next.text.size() - common_prefix_length(previous, next.text);
        previous = next.text;
    }
    return count;
}

// Where each of the automaton's arrays lies in one block, the widest first, for their alignment.
struct block_layout {
    std::size_t node_count;
    std::size_t table_cells; // 0 without a table
    bool with_ends;

    std::size_t bytes() const {
        return node_count * ((with_ends ? sizeof(position) : 0) + sizeof(node) + 1) + table_cells * sizeof(table_cell);
    }
};

class automaton {
public:
    static constexpr std::uint32_t lanes = automaton_lanes;

    // Leaves the entries in another order, each with the node at which it ends.
    automaton(char* memory, const block_layout& sizes, const byte_columns& columns, std::span<entry> sorted)
        : first_ends_(sizes.with_ends ? reinterpret_cast<position*>(memory) : nullptr),
          nodes_(reinterpret_cast<node*>(memory + (sizes.with_ends ? sizes.node_count * sizeof(position) : 0))),
          table_(reinterpret_cast<table_cell*>(nodes_ + sizes.node_count)),
          labels_(reinterpret_cast<char*>(table_ + sizes.table_cells)), columns_(columns),
          tabled_(sizes.table_cells > 0) {
        const string_view first = head(sorted.front().text, columns.ignored ? 0 : longest_lead);
        lead_ = head(first, common_prefix_length(first, sorted.back().text));
        for (const entry& e : sorted)
            longest_ = std::max(longest_, e.text.size());

        add_node(root, '\0');
        for (std::size_t depth = 0; !sorted.empty(); ++depth) {
            std::size_t unfinished = 0;
            for (entry& next : sorted) {
                if (next.text.size() == depth)
                    continue;
                next.reached = child_for(next.reached, next.text[depth]);
                // A swap of an entry with itself would stall on its own stores.
                if (&next != &sorted[unfinished])
                    std::swap(sorted[unfinished], next);
                ++unfinished;
            }
            sorted = sorted.first(unfinished);
        }
        if (tabled_)
            fill_table();
    }

    // Haystacks must come in the order of their numbers.
    void search(string_view haystack, std::uint32_t number) {
        const std::uint32_t first_key = number * lanes;
        mark(root, first_key, 0);
        if (!tabled_) {
            search(haystack, first_key,
                   [this](node_id state, char c) { return columns_.is_ignored(c) ? state : walk(state, c); });
            return;
        }
        const auto look_up = [this](node_id state, char c) { return this->look_up(state, c); };
        const std::size_t stride = haystack.size() / lanes;
        if (!lead_.empty() || stride == 0 || stride < 4 * longest_) {
            search(haystack, first_key, look_up);
            return;
        }
        // Each look-up waits for the one before. Lanes that start afresh at each quarter keep several under way at
        // once. Each reads on into the next quarter while a match that began in its own may be under way: until it is
        // back at the root, or has read as many bytes besides ignored ones as the longest needle has. As each reads
        // its bytes in order, the first lane to see a node saw its first end: a later lane reaches no end that an
        // earlier one would not.
        static_assert(lanes == 4, "a variable for each lane's state, which can stay in a register");
        node_id first = root;
        node_id second = root;
        node_id third = root;
        node_id fourth = root;
        for (position at = 0; at < stride; ++at) {
            first = advance(first, haystack, at, first_key, look_up);
            second = advance(second, haystack, stride + at, first_key + 1, look_up);
            third = advance(third, haystack, 2 * stride + at, first_key + 2, look_up);
            fourth = advance(fourth, haystack, 3 * stride + at, first_key + 3, look_up);
        }
        for (position at = lanes * stride; at < haystack.size(); ++at)
            fourth = advance(fourth, haystack, at, first_key + 3, look_up);
        const node_id unfinished[] = {first, second, third};
        for (std::uint32_t lane = 0; lane + 1 < lanes; ++lane) {
            node_id state = unfinished[lane];
            std::size_t taken = 0;
            for (position at = (lane + 1) * stride; at < haystack.size() && taken < longest_ && state != root; ++at) {
                // The ignored byte leaves the state as it is, and a run of it would carry the lane to the end.
                if (columns_.is_ignored(haystack[at])) {
                    at = end_of_run(haystack, at) - 1;
                    continue;
                }
                ++taken;
                state = advance(state, haystack, at, first_key + lane, look_up);
            }
        }
    }

    std::size_t first_haystack(node_id id) const {
        return nodes_[id].first_seen == unseen ? not_found : nodes_[id].first_seen / lanes;
    }

    // Where the first match in that haystack ends, one past its last byte; only when the ends are kept.
    position first_end(node_id id) const { return first_ends_[id]; }

private:
    template <class Step>
    void search(string_view haystack, std::uint32_t key, Step step) {
        node_id state = root;
        for (position at = 0; at < haystack.size(); ++at) {
            if (state == root && !lead_.empty()) {
                at = find(haystack, lead_, at);
                if (at == not_found)
                    return;
            }
            state = advance(state, haystack, at, key, step);
        }
    }

    // Where the run of the ignored byte that starts at `at` ends.
    position end_of_run(string_view haystack, position at) const {
        const word run = repeated(*columns_.ignored);
        while (at + word_size <= haystack.size() && load_word(haystack.data() + at) == run)
            at += word_size;
        while (at < haystack.size() && columns_.is_ignored(haystack[at]))
            ++at;
        return at;
    }

    template <class Step>
    node_id advance(node_id state, string_view haystack, position at, std::uint32_t key, Step step) {
        state = step(state, haystack[at]);
        if (nodes_[state].first_seen > key)
            mark(state, key, at + 1);
        return state;
    }

    void add_node(node_id fallback, char label) {
        nodes_[newest_].first_child = root;
        nodes_[newest_].fallback = fallback;
        nodes_[newest_].first_seen = unseen;
        nodes_[newest_].more_children = 0;
        nodes_[newest_].label = label;
        labels_[newest_] = label;
    }

    bool has_children(node_id id) const { return nodes_[id].first_child != root; }

    // Sorted needles ask for the same child one after the other, so it is either the newest node or a new one.
    node_id child_for(node_id parent, char label) {
        if (has_children(parent) && nodes_[newest_].label == label)
            return newest_;

        ++newest_;
        add_node(parent == root ? root : walk(nodes_[parent].fallback, label), label);
        if (has_children(parent))
            ++nodes_[parent].more_children;
        else
            nodes_[parent].first_child = newest_;
        if (parent == root)
            children_of_root_[byte_value(label)] = newest_;
        return newest_;
    }

    node_id walk(node_id state, char c) const {
        for (; state != root; state = nodes_[state].fallback) {
            const node_id child = child_of(state, c);
            if (child != root)
                return child;
        }
        return children_of_root_[byte_value(c)];
    }

    // Root when there is none. Most nodes have a few children, which a plain loop looks through faster than a call.
    node_id child_of(node_id parent, char c) const {
        constexpr std::uint32_t few_children = 16;
        if (!has_children(parent))
            return root;
        const node_id first = nodes_[parent].first_child;
        const std::uint32_t count = nodes_[parent].more_children + 1U;
        if (count > few_children) {
            const char* const labels = labels_ + first;
            const void* found = std::memchr(labels, c, count);
            return found ? first + static_cast<node_id>(static_cast<const char*>(found) - labels) : root;
        }
        for (std::uint32_t i = 0; i < count; ++i)
            if (nodes_[first + i].label == c)
                return first + i;
        return root;
    }

    node_id look_up(node_id state, char c) const { return table_[state * columns_.count + columns_.of[byte_value(c)]]; }

    // A node's fallback is shallower and so has a smaller number: its row is ready when the node's is written.
    void fill_table() {
        const std::uint32_t width = columns_.count;
        std::fill_n(table_, width, root);
        for (node_id id = 0; id <= newest_; ++id) {
            table_cell* const row = table_ + std::size_t{id} * width;
            if (id != root)
                std::copy_n(table_ + std::size_t{nodes_[id].fallback} * width, width, row);
            if (has_children(id))
                for (node_id child = nodes_[id].first_child; child <= nodes_[id].first_child + nodes_[id].more_children;
                     ++child)
                    row[columns_.of[byte_value(nodes_[child].label)]] = static_cast<table_cell>(child);
            if (columns_.ignored)
                row[width - 1] = static_cast<table_cell>(id);
        }
    }

    // A node is marked with the smallest key of the lanes that reached it, and the suffixes of a marked node carry a
    // key no larger; so all calls together visit each node at most once for each lane.
    void mark(node_id state, std::uint32_t key, position end) {
        for (; nodes_[state].first_seen > key; state = nodes_[state].fallback) {
            nodes_[state].first_seen = key;
            if (first_ends_)
                first_ends_[state] = end;
        }
    }

    position* first_ends_; // null unless the ends are kept
    node* nodes_;
    table_cell* table_; // a row for each node, a cell for each column; empty when the steps walk
    char* labels_;      // each node's label again, side by side, for a node with many children
    const byte_columns& columns_;
    bool tabled_;
    node_id newest_ = root;
    std::array<node_id, 256> children_of_root_{};
    string_view lead_;
    std::size_t longest_ = 0;
};

// How a search goes, besides its needles and haystacks.
struct search_settings {
    needle_layout choice;
    bool with_starts;
    ignored_byte ignored;
};

bool find_entries(host_link& host, std::span<entry> entries, std::span<const string_view> haystacks,
                  const search_settings& settings) {
    const auto [choice, with_starts, ignored] = settings;
    std::ranges::sort(entries, {}, &entry::text);
    const std::uint64_t wanted_nodes = count_nodes(entries);
    if (wanted_nodes > most_nodes) {
        host.status = TALMIRON_OUT_OF_MEMORY;
        return false;
    }
    const byte_columns columns(entries, ignored);
    std::uint64_t haystack_bytes = 0;
    for (const string_view haystack : haystacks)
        haystack_bytes += haystack.size();
    const std::uint64_t cells = wanted_nodes * columns.count;
    const bool tabled = wanted_nodes <= most_tabled_nodes &&
                        (choice == needle_layout::chosen ? cells <= most_table_cells && cells <= haystack_bytes
                                                         : choice == needle_layout::table);
    const block_layout sizes{static_cast<std::size_t>(wanted_nodes), tabled ? static_cast<std::size_t>(cells) : 0,
                             with_starts};
    const temporary_block memory(host, sizes.bytes());
    if (!memory.bytes())
        return false;

    automaton searcher(memory.bytes(), sizes, columns, entries);
    for (std::uint32_t number = 0; number < haystacks.size(); ++number)
        if (present(haystacks[number]))
            searcher.search(haystacks[number], number);
    for (const entry& done : entries) {
        done.owner->first_haystack = searcher.first_haystack(done.reached);
        if (with_starts && done.owner->first_haystack != not_found)
            done.owner->first_start = searcher.first_end(done.reached) - done.text.size();
    }
    return true;
}

bool search_for_needles(host_link& host, std::span<needle> needles, std::span<const string_view> haystacks,
                        const search_settings& settings) {
    for (needle& wanted : needles)
        wanted.first_haystack = wanted.first_start = not_found;
    if (haystacks.size() > most_haystacks) {
        host.status = TALMIRON_OUT_OF_MEMORY;
        return false;
    }

    std::size_t longest_haystack = 0;
    for (const string_view haystack : haystacks)
        longest_haystack = std::max(longest_haystack, haystack.size());
    const auto may_occur = [&](const needle& n) {
        return present(n.text) && n.text.size() <= longest_haystack &&
               !(settings.ignored && contains(n.text, {&*settings.ignored, 1}));
    };
    const auto count = static_cast<std::size_t>(std::ranges::count_if(needles, may_occur));
    if (count == 0)
        return true;

    const temporary_block memory(host, count * sizeof(entry));
    if (!memory.bytes())
        return false;
    auto* const entries = reinterpret_cast<entry*>(memory.bytes());
    entry* next = entries;
    for (needle& wanted : needles)
        if (may_occur(wanted))
            std::construct_at(next++, entry{wanted.text, &wanted, root});
    return find_entries(host, {entries, count}, haystacks, settings);
}

} // namespace

bool find_needles(host_link& host, std::span<needle> needles, std::span<const string_view> haystacks,
                  needle_layout choice) {
    return search_for_needles(host, needles, haystacks, {choice, false, std::nullopt});
}

bool find_needle_starts(host_link& host, std::span<needle> needles, std::span<const string_view> haystacks,
                        needle_layout choice) {
    return search_for_needles(host, needles, haystacks, {choice, true, std::nullopt});
}

bool find_needles_ignoring(host_link& host, std::span<needle> needles, std::span<const string_view> haystacks,
                           char ignored, needle_layout choice) {
    return search_for_needles(host, needles, haystacks, {choice, false, ignored});
}

} // namespace talmiron

// An Aho-Corasick automaton. Its trie is built a level at a time from the sorted needles, which puts the children of
// a node side by side and needs no table of edges: a node costs 17 bytes, and a byte of a needle at most one node.
#include "html/document/needle_search.h"

#include <array>
#include <cstring>
#include <limits>
#include <memory>

namespace talmiron {
namespace {

using node_id = std::uint32_t;
constexpr node_id root = 0;
constexpr std::uint32_t unseen = std::numeric_limits<std::uint32_t>::max();

// Far beyond what a document can give rise to, and their size fits a 32-bit size_t.
constexpr std::uint64_t most_nodes = 100'000'000;

// Enough of what all needles begin with to skip most of a text, and too little to make `find` slow on any.
constexpr std::size_t longest_lead = 4;

// Stands for the text that the path from the root spells.
struct node {
    node_id first_child = root;
    std::uint32_t child_count = 0;
    node_id fallback = root; // the longest proper suffix that is in the trie too
    std::uint32_t first_haystack = unseen;
};

struct entry {
    string_view text;
    needle* owner;
    node_id reached;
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

class automaton {
public:
    static constexpr std::size_t bytes_per_node = sizeof(node) + 1;

    // Leaves the entries in another order, each with the node at which it ends.
    automaton(char* memory, std::size_t node_count, std::span<entry> sorted)
        : nodes_(reinterpret_cast<node*>(memory)), labels_(memory + node_count * sizeof(node)) {
        const string_view first = head(sorted.front().text, longest_lead);
        lead_ = head(first, common_prefix_length(first, sorted.back().text));

        std::construct_at(nodes_);
        for (std::size_t depth = 0; !sorted.empty(); ++depth) {
            std::size_t unfinished = 0;
            for (entry& next : sorted) {
                if (next.text.size() == depth)
                    continue;
                next.reached = child_for(next.reached, next.text[depth]);
                std::swap(sorted[unfinished++], next);
            }
            sorted = sorted.first(unfinished);
        }
    }

    // Haystacks must come in the order of their numbers.
    void search(string_view haystack, std::uint32_t number) {
        node_id state = root;
        mark(state, number);
        for (position at = 0; at < haystack.size(); ++at) {
            if (state == root && !lead_.empty()) {
                at = find(haystack, lead_, at);
                if (at == not_found)
                    return;
            }
            state = step(state, haystack[at]);
            mark(state, number);
        }
    }

    std::size_t first_haystack(node_id id) const {
        return nodes_[id].first_haystack == unseen ? not_found : nodes_[id].first_haystack;
    }

private:
    // Sorted needles ask for the same child one after the other, so it is either the newest node or a new one.
    node_id child_for(node_id parent_id, char label) {
        node& parent = nodes_[parent_id];
        if (parent.child_count > 0 && labels_[newest_] == label)
            return newest_;

        ++newest_;
        std::construct_at(nodes_ + newest_);
        labels_[newest_] = label;
        if (parent.child_count++ == 0)
            parent.first_child = newest_;
        if (parent_id == root)
            children_of_root_[byte_value(label)] = newest_;
        else
            nodes_[newest_].fallback = step(parent.fallback, label);
        return newest_;
    }

    node_id step(node_id state, char c) const {
        for (; state != root; state = nodes_[state].fallback) {
            const node& from = nodes_[state];
            const node_id child = child_of(from, c);
            if (child != root)
                return child;
        }
        return children_of_root_[byte_value(c)];
    }

    // Root when there is none. Most nodes have a few children, which a plain loop looks through faster than a call.
    node_id child_of(const node& parent, char c) const {
        constexpr std::uint32_t few_children = 16;
        const char* const labels = labels_ + parent.first_child;
        if (parent.child_count > few_children) {
            const void* found = std::memchr(labels, c, parent.child_count);
            return found ? parent.first_child + static_cast<node_id>(static_cast<const char*>(found) - labels) : root;
        }
        for (std::uint32_t i = 0; i < parent.child_count; ++i)
            if (labels[i] == c)
                return parent.first_child + i;
        return root;
    }

    // The suffixes of a marked node are marked already, so all calls together visit each node once.
    void mark(node_id state, std::uint32_t number) {
        for (; nodes_[state].first_haystack == unseen; state = nodes_[state].fallback)
            nodes_[state].first_haystack = number;
    }

    node* nodes_;
    char* labels_; // the last byte of each node's text
    node_id newest_ = root;
    std::array<node_id, 256> children_of_root_{};
    string_view lead_;
};

bool find_entries(host_link& host, std::span<entry> entries, std::span<const string_view> haystacks) {
    std::ranges::sort(entries, {}, &entry::text);
    const std::uint64_t wanted_nodes = count_nodes(entries);
    if (wanted_nodes > most_nodes) {
        host.status = TALMIRON_OUT_OF_MEMORY;
        return false;
    }
    const std::size_t node_count = static_cast<node_id>(wanted_nodes);
    const temporary_block memory(host, node_count * automaton::bytes_per_node);
    if (!memory.bytes())
        return false;

    automaton searcher(memory.bytes(), node_count, entries);
    for (std::uint32_t number = 0; number < haystacks.size(); ++number)
        if (present(haystacks[number]))
            searcher.search(haystacks[number], number);
    for (const entry& done : entries)
        done.owner->first_haystack = searcher.first_haystack(done.reached);
    return true;
}

} // namespace

bool find_needles(host_link& host, std::span<needle> needles, std::span<const string_view> haystacks) {
    for (needle& wanted : needles)
        wanted.first_haystack = not_found;

    std::size_t longest_haystack = 0;
    for (const string_view haystack : haystacks)
        longest_haystack = std::max(longest_haystack, haystack.size());
    const auto may_occur = [&](const needle& n) { return present(n.text) && n.text.size() <= longest_haystack; };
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
    return find_entries(host, {entries, count}, haystacks);
}

} // namespace talmiron

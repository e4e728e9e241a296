// Finds every occurrence of every keyword in one pass. A tree and its texts live in the pool that it was built in.
// Keywords are added one at a time, and then the tree is finished: the search reads a compact copy that is made
// then, so a finished tree takes no more keywords, and an unfinished one finds nothing.
//
// Keywords are spread over buckets by their first three bytes. One look-up in `fourth_bytes` rules out nearly every
// position; the rest walk their bucket's radix tree, whose cost does not grow with the number of keywords that share
// a beginning. Where a bucket's tree is deep, a walk would wait on one node after another: there the keywords of up to
// seven bytes are looked up by their texts instead, and a longer one is walked to from the node that its first eight
// bytes lead into.
#pragma once

#include <array>

#include "engine/keywords/vocabulary.h"
#include "engine/memory/pool.h"

namespace talmiron {

inline constexpr std::size_t shortest_tree_keyword = 3;
// A found-list keeps the length of a keyword in a byte.
inline constexpr std::size_t longest_tree_keyword = 255;
// A node counts the keywords on its path in 16 bits; a vocabulary has some 1,500.
inline constexpr std::size_t most_tree_keywords = 0xFFFF;

// One keyword that ends at a node of the tree being built; equal texts give several.
struct strs_tree_leaf {
    tree_id id;
    bool shareable;
    strs_tree_leaf* next;
};

// Siblings differ in the first byte of their labels.
struct strs_tree_node {
    string_view label;
    strs_tree_leaf* leaves;
    strs_tree_node* child;
    strs_tree_node* sibling;
};

// A node as the search reads it. The nodes lie in one array, level after level, so that the children of each node
// follow each other, and follow those of the node before: the next record tells where a node's children end.
struct strs_walk_node {
    // The first eight bytes of the label as they lie in memory, to be compared in one go, and which of them belong
    // to the label.
    std::uint64_t head;
    std::uint64_t head_mask;
    std::uint32_t children;
    // In `path_leaves`: the keywords that end at this node or above it, so that a walk need only tell how deep it got.
    std::uint32_t leaves;
    std::uint32_t label; // in `label_bytes`
    std::uint16_t label_size;
    std::uint16_t path_leaf_count;
};

struct strs_path_leaf {
    tree_id id;
    std::uint16_t length;
};

// A keyword of up to seven bytes, or the first eight bytes of a longer path, and the node at which it ends or that it
// leads into.
struct strs_lookup_entry {
    std::uint64_t key;
    std::uint32_t node;
    // Of the eight bytes of a path, how many lie in the node's label.
    std::uint32_t in_label;
};

// A table in which each key has a place of its own, so that a look-up compares one entry. The keys fall into groups
// by one hash, and each group has a seed that sends its keys to free places by another.
struct strs_lookup {
    const std::uint32_t* seeds;
    const strs_lookup_entry* entries;
    unsigned group_shift;
    unsigned entry_shift;
};

struct strs_tree {
    // Enough for few collisions among some 1,500 keywords, and still within the first-level cache.
    static constexpr unsigned bucket_bits = 12;
    static constexpr std::size_t bucket_count = std::size_t{1} << bucket_bits;

    // Bit (c mod 32) is set when a keyword of the bucket can have c as its fourth byte.
    std::array<std::uint32_t, bucket_count> fourth_bytes;
    // The id under which each keyword's matches are reported: its own, unless it shares another's.
    std::array<tree_id, tree_id_limit> reported_as;

    // What the search reads, from strs_finish_tree on. The roots of bucket b are nodes[buckets[b]] up to
    // nodes[buckets[b + 1]], without the bit `looked_up`, which is set where the bucket has lookups. One more record
    // ends the lists of the last.
    static constexpr std::uint32_t looked_up = 1U << 31U;
    std::array<std::uint32_t, bucket_count + 1> buckets;
    const strs_walk_node* nodes;
    // Of each node's label, in the order of `nodes`. Sixteen more bytes let a search read any node's in a group.
    const char* first_bytes;
    const char* label_bytes;
    const strs_path_leaf* path_leaves;
    // Of each bucket with lookups, read only for those: bit n of `lengths`, from 3 to 7, when a keyword has n bytes,
    // and `longer_paths` when a path goes past seven; bit (c mod 16) of `last_bytes` when a keyword of up to seven
    // bytes ends with c. So most starts need one look-up at most, however many lengths their keywords have.
    struct shape {
        std::uint16_t lengths;
        std::uint16_t last_bytes;
    };
    static constexpr unsigned longer_paths = 1U << 8U;
    std::array<shape, bucket_count> shapes;
    strs_lookup short_keywords;
    strs_lookup long_paths;
    bool finished;
    bool has_lookups; // some bucket has them

    // The tree as it is built.
    std::array<strs_tree_node*, bucket_count> roots;
    std::uint32_t node_count;
    std::uint32_t leaf_count;
};

struct strs_match {
    position at;
    std::size_t length;
    tree_id id;
};

// Null when the pool fails.
strs_tree* strs_create_tree(sm_pool& pool);

// The text is copied. A failure leaves the tree as it was: a text that is too short or too long, a keyword too many
// and a tree that is finished are faults of the caller's. An id that gets no other text can be `shareable`. Such ids
// with equal texts are matched and listed once, so a flood of a text costs the same however many rules name it.
error_code strs_add_string_to_tree(strs_tree& tree, string_view text, tree_id id, sm_pool& pool,
                                   bool shareable = false);
// The same for a scrambled text.
error_code strs_add_cstring_to_tree(strs_tree& tree, string_view stored, tree_id id, sm_pool& pool,
                                    bool shareable = false);

// Makes the copy that the search reads. A failure leaves the tree unfinished.
error_code strs_finish_tree(strs_tree& tree, sm_pool& pool);

// Positions at which a keyword may start, within one stretch of a text. Collecting them apart from the walks keeps
// the loop over all bytes free of branches.
struct strs_starts {
    static constexpr std::size_t stretch = 256;

    std::size_t count;
    std::array<std::uint8_t, stretch> offsets;
};
void strs_collect_starts(const strs_tree& tree, string_view text, strs_starts& starts);

// The starts in the stretch of the text from `base` on at which some keyword occurs, each with the deepest node that
// its walk reached at or above which a keyword ends. The walks are kept apart from what is done with their matches,
// so that their loop stays small.
struct strs_hits {
    std::size_t count;
    std::array<std::uint8_t, strs_starts::stretch> offsets;
    std::array<std::uint32_t, strs_starts::stretch> nodes;
};
void strs_find_hits(const strs_tree& tree, string_view text, position base, strs_hits& hits);

// `window` holds a keyword's first three bytes in its low 24 bits; the multiplier's zero byte drops the rest.
constexpr std::size_t strs_bucket(std::uint32_t window) {
    return (window * 0x9E377900U) >> (32 - strs_tree::bucket_bits);
}

constexpr std::size_t strs_bucket(string_view text) {
    return strs_bucket(std::uint32_t{byte_value(text[0])} << 16 | std::uint32_t{byte_value(text[1])} << 8 |
                       byte_value(text[2]));
}

// The keywords that occur where a walk reaches the node, shortest first.
inline std::span<const strs_path_leaf> strs_keywords_at(const strs_tree& tree, std::uint32_t node) {
    return {tree.path_leaves + tree.nodes[node].leaves, tree.nodes[node].path_leaf_count};
}

// Calls `visit(position, node)` for each start at which a keyword occurs, in the order of the text, until it answers
// false; the node tells which keywords occur there.
template <class Visit>
void strs_for_each_hit(const strs_tree& tree, string_view text, Visit visit) {
    strs_hits hits;
    for (position base = 0; base + shortest_tree_keyword <= text.size(); base += strs_starts::stretch) {
        strs_find_hits(tree, text, base, hits);
        for (std::size_t hit = 0; hit < hits.count; ++hit)
            if (!visit(base + hits.offsets[hit], hits.nodes[hit]))
                return;
    }
}

// Calls `visit(strs_match)` for each occurrence, by position and then by length, until it answers false.
template <class Visit>
void strs_for_each_match(const strs_tree& tree, string_view text, Visit visit) {
    strs_for_each_hit(tree, text, [&](position at, std::uint32_t node) {
        for (const strs_path_leaf& ending : strs_keywords_at(tree, node))
            if (!visit(strs_match{at, ending.length, ending.id}))
                return false;
        return true;
    });
}

} // namespace talmiron

// Finds every occurrence of every keyword in one pass. A tree and its texts live in the pool that it was built in, and
// are only read once it is built.
//
// Keywords are spread over buckets by their first three bytes. One look-up in `fourth_bytes` rules out nearly every
// position; the rest walk their bucket's radix tree, whose cost does not grow with the number of keywords that share
// a beginning.
#pragma once

#include <array>

#include "engine/keywords/vocabulary.h"
#include "engine/memory/pool.h"

namespace talmiron {

inline constexpr std::size_t shortest_tree_keyword = 3;

// One keyword that ends at a node; equal texts give several.
struct strs_tree_leaf {
    tree_id id;
    bool shareable;
    strs_tree_leaf* next;
};

// Siblings differ in the first byte of their labels.
struct strs_tree_node {
    string_view label;
    char first_byte;
    strs_tree_leaf* leaves;
    strs_tree_node* child;
    strs_tree_node* sibling;
};

struct strs_tree {
    // Enough for few collisions among some 1,500 keywords, and still within the first-level cache.
    static constexpr unsigned bucket_bits = 12;

    // Bit (c mod 32) is set when a keyword of the bucket can have c as its fourth byte.
    std::array<std::uint32_t, 1U << bucket_bits> fourth_bytes;
    std::array<strs_tree_node*, 1U << bucket_bits> buckets;
    // The id under which each keyword's matches are reported: its own, unless it shares another's.
    std::array<tree_id, tree_id_limit> reported_as;
};

struct strs_match {
    position at;
    std::size_t length;
    tree_id id;
};

// Null when the pool fails.
strs_tree* strs_create_tree(sm_pool& pool);

// The text is copied. A failure leaves the tree as it was: a text that is too short is a fault of the caller's.
// An id that gets no other text can be `shareable`. Such ids with equal texts are matched and listed once, so a flood
// of a text costs the same however many rules name it.
error_code strs_add_string_to_tree(strs_tree& tree, string_view text, tree_id id, sm_pool& pool,
                                   bool shareable = false);
// The same for a scrambled text.
error_code strs_add_cstring_to_tree(strs_tree& tree, string_view stored, tree_id id, sm_pool& pool,
                                    bool shareable = false);

// Positions at which a keyword may start, within one stretch of a text. Collecting them apart from the walks keeps
// the loop over all bytes free of branches.
struct strs_starts {
    static constexpr std::size_t stretch = 256;

    std::size_t count;
    std::array<std::uint8_t, stretch> offsets;
};
void strs_collect_starts(const strs_tree& tree, string_view text, strs_starts& starts);

// The one among the node and its siblings whose label the text begins with, or null.
inline const strs_tree_node* strs_step(const strs_tree_node* node, string_view text) {
    if (text.empty())
        return nullptr;
    while (node && node->first_byte != text.front())
        node = node->sibling;
    return node && starts_with(text, node->label) ? node : nullptr;
}

// `window` holds a keyword's first three bytes in its low 24 bits; the multiplier's zero byte drops the rest.
constexpr std::size_t strs_bucket(std::uint32_t window) {
    return (window * 0x9E377900U) >> (32 - strs_tree::bucket_bits);
}

constexpr std::size_t strs_bucket(string_view text) {
    return strs_bucket(std::uint32_t{byte_value(text[0])} << 16 | std::uint32_t{byte_value(text[1])} << 8 |
                       byte_value(text[2]));
}

// Calls `visit(strs_match)` for each occurrence, by position and then by length, until it answers false.
template <class Visit>
void strs_for_each_match(const strs_tree& tree, string_view text, Visit visit) {
    strs_starts starts;
    for (position base = 0; base + shortest_tree_keyword <= text.size(); base += strs_starts::stretch) {
        strs_collect_starts(tree, tail(text, base), starts);
        for (const std::uint8_t offset : std::span(starts.offsets).first(starts.count)) {
            const position at = base + offset;
            const string_view rest = tail(text, at);
            std::size_t length = 0;
            for (const strs_tree_node* node = tree.buckets[strs_bucket(rest)];
                 (node = strs_step(node, tail(rest, length))) != nullptr; node = node->child) {
                length += node->label.size();
                for (const strs_tree_leaf* leaf = node->leaves; leaf; leaf = leaf->next)
                    if (!visit(strs_match{at, length, leaf->id}))
                        return;
            }
        }
    }
}

} // namespace talmiron

#include "engine/keywords/keyword_tree.h"

#include <numeric>

namespace talmiron {
namespace {

constexpr unsigned bit_number(char fourth_byte) {
    return byte_value(fourth_byte) % 32U;
}

// Cuts a node's label after `length` bytes and moves what hung on the node to a new child.
bool split(strs_tree_node& node, std::size_t length, sm_pool& pool) {
    const string_view rest = tail(node.label, length);
    strs_tree_node* lower = make(pool, strs_tree_node{rest, rest.front(), node.leaves, node.child, nullptr});
    if (lower)
        node = {head(node.label, length), node.first_byte, nullptr, lower, node.sibling};
    return lower != nullptr;
}

// The node at which the text ends, made if need be. Labels are views of the text.
strs_tree_node* node_for(strs_tree_node** list, string_view text, sm_pool& pool) {
    for (;;) {
        while (*list && (*list)->first_byte != text.front())
            list = &(*list)->sibling;
        if (!*list)
            return *list = make(pool, strs_tree_node{text, text.front(), nullptr, nullptr, nullptr});

        strs_tree_node& node = **list;
        const auto shared = static_cast<std::size_t>(std::ranges::mismatch(text, node.label).in1 - text.begin());
        if (shared < node.label.size() && !split(node, shared, pool))
            return nullptr;
        if (shared == text.size())
            return &node;
        text = tail(text, shared);
        list = &node.child;
    }
}

} // namespace

strs_tree* strs_create_tree(sm_pool& pool) {
    auto* tree = make<strs_tree>(pool);
    if (tree)
        std::iota(tree->reported_as.begin(), tree->reported_as.end(), tree_id{0});
    return tree;
}

error_code strs_add_string_to_tree(strs_tree& tree, string_view text, tree_id id, sm_pool& pool, bool shareable) {
    if (text.size() < shortest_tree_keyword || id >= tree_id_limit)
        return TALMIRON_HOST_FAULT;
    const std::size_t bucket = strs_bucket(text);
    const string_view copy = copy_text(pool, text);
    auto* leaf = present(copy) ? make<strs_tree_leaf>(pool) : nullptr;
    strs_tree_node* node = leaf ? node_for(&tree.buckets[bucket], copy, pool) : nullptr;
    if (!node)
        return TALMIRON_OUT_OF_MEMORY;

    for (const strs_tree_leaf* twin = node->leaves; twin && shareable; twin = twin->next) {
        if (twin->shareable) {
            tree.reported_as[id] = twin->id;
            return TALMIRON_OK;
        }
    }
    *leaf = {id, shareable, node->leaves};
    node->leaves = leaf;
    tree.fourth_bytes[bucket] |= text.size() > shortest_tree_keyword ? 1U << bit_number(text[3]) : ~0U;
    return TALMIRON_OK;
}

error_code strs_add_cstring_to_tree(strs_tree& tree, string_view stored, tree_id id, sm_pool& pool, bool shareable) {
    const temporary_block plain(*pool.host, stored.size() + 1);
    if (!plain.bytes())
        return TALMIRON_OUT_OF_MEMORY;
    return strs_add_string_to_tree(tree, strnDecryptH3(stored, plain.bytes()), id, pool, shareable);
}

void strs_collect_starts(const strs_tree& tree, string_view text, strs_starts& starts) {
    const string_view fourth_bytes = slice(text, 3, 3 + strs_starts::stretch);
    std::uint32_t window = 0;
    for (const char c : head(text, 3))
        window = window << 8 | byte_value(c);

    std::size_t count = 0;
    std::uint8_t offset = 0;
    for (const char fourth : fourth_bytes) {
        starts.offsets[count] = offset++;
        count += tree.fourth_bytes[strs_bucket(window)] >> bit_number(fourth) & 1U;
        window = window << 8 | byte_value(fourth);
    }
    // The text's last three bytes have no fourth to be judged by.
    if (fourth_bytes.size() < strs_starts::stretch)
        starts.offsets[count++] = offset;
    starts.count = count;
}

} // namespace talmiron

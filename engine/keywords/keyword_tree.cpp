#include "engine/keywords/keyword_tree.h"

#include <bit>
#include <cstring>
#include <numeric>

namespace talmiron {
namespace {

constexpr unsigned bit_number(char fourth_byte) {
    return byte_value(fourth_byte) % 32U;
}

// Cuts a node's label after `length` bytes and moves what hung on the node to a new child.
bool split(strs_tree_node& node, std::size_t length, sm_pool& pool) {
    strs_tree_node* lower = make(pool, strs_tree_node{tail(node.label, length), node.leaves, node.child, nullptr});
    if (lower)
        node = {head(node.label, length), nullptr, lower, node.sibling};
    return lower != nullptr;
}

// The node at which the text ends, made if need be. Labels are views of the text.
strs_tree_node* node_for(strs_tree& tree, strs_tree_node** list, string_view text, sm_pool& pool) {
    for (;;) {
        while (*list && (*list)->label.front() != text.front())
            list = &(*list)->sibling;
        if (!*list) {
            *list = make(pool, strs_tree_node{text, nullptr, nullptr, nullptr});
            tree.node_count += *list ? 1 : 0;
            return *list;
        }

        strs_tree_node& node = **list;
        const auto shared = static_cast<std::size_t>(std::ranges::mismatch(text, node.label).in1 - text.begin());
        if (shared < node.label.size()) {
            if (!split(node, shared, pool))
                return nullptr;
            ++tree.node_count;
        }
        if (shared == text.size())
            return &node;
        text = tail(text, shared);
        list = &node.child;
    }
}

// Whether the two hold the same `size` bytes. Labels are short, and for them a call to memcmp costs more than the
// comparison: this one takes a few loads that overlap, and eight bytes at a time for the longer.
bool same_bytes(const char* a, const char* b, std::size_t size) {
    const auto same = [&]<class Word>(Word, std::size_t at) {
        Word x{};
        Word y{};
        std::memcpy(&x, a + at, sizeof x);
        std::memcpy(&y, b + at, sizeof y);
        return x == y;
    };
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 < size; at += 8)
            if (!same(std::uint64_t{}, at))
                return false;
        return same(std::uint64_t{}, size - 8);
    }
    if (size >= 4)
        return same(std::uint32_t{}, 0) && same(std::uint32_t{}, size - 4);
    if (size >= 2)
        return same(std::uint16_t{}, 0) && same(std::uint16_t{}, size - 2);
    return size == 0 || *a == *b;
}

// Where the first byte equal to `c` lies among the eight, or 8.
unsigned byte_in_word(std::uint64_t bytes, char c) {
    constexpr std::uint64_t ones = 0x0101010101010101U;
    constexpr std::uint64_t low_bits = ones * 0x7FU;
    bytes ^= ones * byte_value(c);
    // The top bit of each byte that is now zero, and of no other.
    const std::uint64_t zeros = ~(((bytes & low_bits) + low_bits) | bytes | low_bits);
    const int bit = std::endian::native == std::endian::little ? std::countr_zero(zeros) : std::countl_zero(zeros);
    return static_cast<unsigned>(bit) / 8;
}

// What a walk reads of a finished tree. A copy of these keeps them in registers: the hits are stored as bytes, which
// may alias anything, and would have the tree's own fields read again after each.
struct walk_tables {
    const std::uint32_t* buckets;
    const strs_walk_node* nodes;
    const char* first_bytes;
    const char* label_bytes;
};

// The index of the node among nodes[begin] up to nodes[end] whose label begins with `c`, or `end`. Sixteen first
// bytes are compared at once, without a branch that depends on where the match lies; the bytes past `end` belong to
// other nodes, and a match among them is no match.
std::uint32_t with_first_byte(const walk_tables& tables, std::uint32_t begin, std::uint32_t end, char c) {
    for (std::uint32_t group = begin; group < end; group += 16) {
        std::array<std::uint64_t, 2> words{};
        std::memcpy(words.data(), tables.first_bytes + group, sizeof words);
        const unsigned low = byte_in_word(words[0], c);
        const unsigned found = low < 8 ? low : 8 + byte_in_word(words[1], c);
        if (found < 16)
            return std::min(group + found, end);
    }
    return end;
}

// Whether the text begins with the node's label. The head holds the whole of most labels, and one more load the rest
// of most others; a text too short to load eight bytes from is compared as it is.
bool begins_with_label(const walk_tables& tables, const strs_walk_node& node, const char* text, std::size_t size) {
    constexpr std::size_t word = sizeof node.head;
    if (size < node.label_size)
        return false;
    const char* const label = tables.label_bytes + node.label;
    if (size < word)
        return same_bytes(text, label, node.label_size);
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, text, word);
    if (((bytes ^ node.head) & node.head_mask) != 0)
        return false;
    if (node.label_size <= word)
        return true;
    if (node.label_size > 2 * word)
        return same_bytes(text + word, label + word, node.label_size - word);
    // The last eight bytes, which overlap the head.
    std::uint64_t last = 0;
    std::memcpy(&bytes, text + node.label_size - word, word);
    std::memcpy(&last, label + node.label_size - word, word);
    return bytes == last;
}

constexpr std::uint32_t no_node = ~std::uint32_t{0};

// The deepest node on which a keyword ends, or above which one ends, whose path the text begins with; or `no_node`.
// The text holds three bytes at least.
std::uint32_t deepest_node(const walk_tables& tables, const char* text, std::size_t size) {
    const std::size_t bucket = strs_bucket({text, size});
    std::uint32_t begin = tables.buckets[bucket];
    std::uint32_t end = tables.buckets[bucket + 1];
    std::uint32_t reached = no_node;
    while (begin != end && size != 0) {
        // The first child is looked at before the others, and a label of one byte is matched once its first byte is.
        std::uint32_t found = begin;
        if (tables.first_bytes[begin] != *text) {
            found = end - begin == 1 ? end : with_first_byte(tables, begin + 1, end, *text);
            if (found == end)
                break;
        }
        const strs_walk_node& node = tables.nodes[found];
        if (node.label_size > 1 && !begins_with_label(tables, node, text, size))
            break;
        reached = node.path_leaf_count != 0 ? found : reached;
        text += node.label_size;
        size -= node.label_size;
        begin = node.children;
        end = tables.nodes[found + 1].children;
    }
    return reached;
}

} // namespace

strs_tree* strs_create_tree(sm_pool& pool) {
    auto* tree = make<strs_tree>(pool);
    if (tree)
        std::iota(tree->reported_as.begin(), tree->reported_as.end(), tree_id{0});
    return tree;
}

error_code strs_add_string_to_tree(strs_tree& tree, string_view text, tree_id id, sm_pool& pool, bool shareable) {
    if (text.size() < shortest_tree_keyword || text.size() > longest_tree_keyword || id >= tree_id_limit ||
        tree.leaf_count == most_tree_keywords || tree.finished)
        return TALMIRON_HOST_FAULT;
    const std::size_t bucket = strs_bucket(text);
    const string_view copy = copy_text(pool, text);
    auto* leaf = present(copy) ? make<strs_tree_leaf>(pool) : nullptr;
    strs_tree_node* node = leaf ? node_for(tree, &tree.roots[bucket], copy, pool) : nullptr;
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
    ++tree.leaf_count;
    tree.fourth_bytes[bucket] |= text.size() > shortest_tree_keyword ? 1U << bit_number(text[3]) : ~0U;
    return TALMIRON_OK;
}

error_code strs_add_cstring_to_tree(strs_tree& tree, string_view stored, tree_id id, sm_pool& pool, bool shareable) {
    const temporary_block plain(*pool.host, stored.size() + 1);
    if (!plain.bytes())
        return TALMIRON_OUT_OF_MEMORY;
    return strs_add_string_to_tree(tree, strnDecryptH3(stored, plain.bytes()), id, pool, shareable);
}

error_code strs_finish_tree(strs_tree& tree, sm_pool& pool) {
    if (tree.finished)
        return TALMIRON_HOST_FAULT;
    const std::uint32_t count = tree.node_count;
    // The nodes in the order of the copy: the roots bucket by bucket, then level after level, the children of each
    // node together. A parent comes before its children.
    struct queued {
        const strs_tree_node* node;
        std::uint32_t parent; // `count` for a root
        std::uint32_t depth;  // the length of the path down to the end of its label
        std::uint32_t path_size;
    };
    const std::span order = make_array<queued>(pool, count);
    if (!order.data())
        return TALMIRON_OUT_OF_MEMORY;
    std::uint32_t placed = 0;
    for (std::size_t bucket = 0; bucket < strs_tree::bucket_count; ++bucket) {
        tree.buckets[bucket] = placed;
        for (const strs_tree_node* root = tree.roots[bucket]; root; root = root->sibling)
            order[placed++] = {root, count, 0, 0};
    }
    tree.buckets.back() = placed;
    std::size_t label_byte_count = 0;
    std::size_t path_leaf_count = 0;
    for (std::uint32_t i = 0; i < placed; ++i) {
        queued& next = order[i];
        for (const strs_tree_node* child = next.node->child; child; child = child->sibling)
            order[placed++] = {child, i, 0, 0};
        const bool root = next.parent == count;
        next.depth = (root ? 0 : order[next.parent].depth) + static_cast<std::uint32_t>(next.node->label.size());
        next.path_size = root ? 0 : order[next.parent].path_size;
        for (const strs_tree_leaf* leaf = next.node->leaves; leaf; leaf = leaf->next)
            ++next.path_size;
        label_byte_count += next.node->label.size();
        path_leaf_count += next.path_size;
    }

    const std::span nodes = make_array<strs_walk_node>(pool, std::size_t{count} + 1);
    const std::span first_bytes = make_array<char>(pool, std::size_t{count} + 16);
    const std::span label_bytes = make_array<char>(pool, label_byte_count + 1);
    const std::span path_leaves = make_array<strs_path_leaf>(pool, path_leaf_count + 1);
    if (!nodes.data() || !first_bytes.data() || !label_bytes.data() || !path_leaves.data()) {
        tree.buckets = {};
        return TALMIRON_OUT_OF_MEMORY;
    }
    std::uint32_t children = tree.buckets.back();
    std::uint32_t leaves = 0;
    std::uint32_t label = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const strs_tree_node& node = *order[i].node;
        const auto label_size = static_cast<std::uint32_t>(node.label.size());
        const std::size_t in_head = std::min<std::size_t>(label_size, sizeof(std::uint64_t));
        std::array<unsigned char, sizeof(std::uint64_t)> mask{};
        std::fill_n(mask.begin(), in_head, 0xFF);
        strs_walk_node& walk = nodes[i];
        walk = {0,
                0,
                children,
                leaves,
                label,
                static_cast<std::uint16_t>(label_size),
                static_cast<std::uint16_t>(order[i].path_size)};
        std::memcpy(&walk.head, node.label.data(), in_head);
        std::memcpy(&walk.head_mask, mask.data(), sizeof mask);
        std::memcpy(&label_bytes[label], node.label.data(), label_size);
        label += label_size;
        first_bytes[i] = node.label.front();
        for (const strs_tree_node* child = node.child; child; child = child->sibling)
            ++children;
        // Those of the path above, then its own, in the order in which they were added to the node.
        if (order[i].parent != count) {
            const strs_walk_node& parent = nodes[order[i].parent];
            leaves = static_cast<std::uint32_t>(
                std::copy_n(&path_leaves[parent.leaves], parent.path_leaf_count, &path_leaves[leaves]) -
                path_leaves.data());
        }
        for (const strs_tree_leaf* leaf = node.leaves; leaf; leaf = leaf->next)
            path_leaves[leaves++] = {leaf->id, static_cast<std::uint16_t>(order[i].depth)};
    }
    nodes[count] = {0, 0, children, leaves, label, 0, 0};
    tree.nodes = nodes.data();
    tree.first_bytes = first_bytes.data();
    tree.label_bytes = label_bytes.data();
    tree.path_leaves = path_leaves.data();
    tree.finished = true;
    return TALMIRON_OK;
}

void strs_collect_starts(const strs_tree& tree, string_view text, strs_starts& starts) {
    const string_view fourth_bytes = slice(text, 3, 3 + strs_starts::stretch);
    std::uint32_t window = 0;
    for (const char c : head(text, 3))
        window = window << 8 | byte_value(c);

    std::size_t count = 0;
    std::uint8_t offset = 0;
    // Unrolled, the loop spends a fifth less on counting itself.
#pragma GCC unroll 4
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

void strs_find_hits(const strs_tree& tree, string_view text, position base, strs_hits& hits) {
    strs_starts starts;
    starts.count = 0;
    if (tree.finished)
        strs_collect_starts(tree, tail(text, base), starts);
    const walk_tables tables{tree.buckets.data(), tree.nodes, tree.first_bytes, tree.label_bytes};
    const char* const stretch = text.data() + base;
    const std::size_t left = text.size() - base;
    std::size_t count = 0;
    for (const std::uint8_t offset : std::span(starts.offsets).first(starts.count)) {
        // Each start leaves room for a keyword's first three bytes.
        const std::uint32_t node = deepest_node(tables, stretch + offset, left - offset);
        hits.offsets[count] = offset;
        hits.nodes[count] = node;
        count += node != no_node ? 1 : 0;
    }
    hits.count = count;
}

} // namespace talmiron

#include "engine/keywords/keyword_tree.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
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
    // For the buckets with lookups, which few starts meet: read through the tree, to keep the walk's registers.
    const strs_tree* tree;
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
constexpr std::size_t path_head = 8;
constexpr unsigned longest_short_keyword = 7;
static_assert(path_head == sizeof(std::uint64_t) && strs_tree::longer_paths == 1U << (longest_short_keyword + 1));
static_assert(2 * most_tree_keywords < strs_tree::looked_up, "a keyword adds two nodes at most");

// The first `length` bytes, and the length in the byte after the seventh, which no keyword of the lookup reaches: so
// no two lengths share a key, and none is zero.
constexpr std::uint64_t short_key(std::uint64_t bytes, unsigned length) {
    constexpr bool little = std::endian::native == std::endian::little;
    const unsigned bits = 8 * length;
    const std::uint64_t kept = little ? (std::uint64_t{1} << bits) - 1 : ~std::uint64_t{0} << (64 - bits);
    return (bytes & kept) | (little ? std::uint64_t{length} << 56U : std::uint64_t{length});
}

constexpr std::uint64_t group_multiplier = 0x9E3779B97F4A7C15U;
constexpr std::uint64_t entry_multiplier = 0xD6E8FEB86659FD93U;

std::size_t group_of(std::uint64_t key, unsigned shift) {
    return static_cast<std::size_t>((key * group_multiplier) >> shift);
}

std::size_t entry_of(std::uint64_t key, std::uint32_t seed, unsigned shift) {
    return static_cast<std::size_t>(((key ^ seed) * entry_multiplier) >> shift);
}

// What the entry with the key holds, or `no_node`. The empty entries have a key of their own and no node.
struct found_entry {
    std::uint32_t node;
    std::uint32_t in_label;
};
found_entry look_up(const strs_lookup& table, std::uint64_t key) {
    const std::uint32_t seed = table.seeds[group_of(key, table.group_shift)];
    const strs_lookup_entry& entry = table.entries[entry_of(key, seed, table.entry_shift)];
    return entry.key == key ? found_entry{entry.node, entry.in_label} : found_entry{no_node, 0};
}

// A walk down the tree: it goes on among nodes[begin] up to nodes[end] with the text from `text` on, and has found
// the keywords that end at `reached`, or none.
struct walk {
    std::uint32_t begin;
    std::uint32_t end;
    const char* text;
    std::size_t size;
    std::uint32_t reached;
};

// The deepest node on which a keyword ends, or above which one ends, that the walk reaches, or the node it started
// with.
// Inlined where it is called, for the loops of the two kinds of tree, as a call would cost a fifth of a walk.
[[gnu::always_inline]] inline std::uint32_t walk_down(const walk_tables& tables, walk walk) {
    auto [begin, end, text, size, reached] = walk;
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

// In a bucket with lookups: the longest keyword of up to seven bytes at the text, and where the walk goes on below
// the node that the text's first eight bytes lead into, if any.
walk look_up_start(const walk_tables& tables, strs_tree::shape shape, const char* text, std::size_t size) {
    std::array<char, path_head> head{};
    if (size >= path_head)
        std::memcpy(head.data(), text, path_head);
    else
        std::memcpy(head.data(), text, size);
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, head.data(), sizeof bytes);
    // The lengths that the text has room for, and at which it ends with a byte that a keyword may end with.
    const unsigned lengths = shape.lengths & ((2U << std::min<std::size_t>(size, longest_short_keyword)) - 1);
    unsigned endings = 0;
    for (unsigned length = shortest_tree_keyword; length <= longest_short_keyword; ++length)
        endings |= (shape.last_bytes >> (byte_value(head[length - 1]) % 16U) & 1U) << length;
    walk found{0, 0, text, size, no_node};
    // The shorter first, so that the longest that occurs is kept.
    for (unsigned left = lengths & endings; left != 0; left &= left - 1) {
        const auto length = static_cast<unsigned>(std::countr_zero(left));
        const std::uint32_t node = look_up(tables.tree->short_keywords, short_key(bytes, length)).node;
        found.reached = node != no_node ? node : found.reached;
    }
    if ((shape.lengths & strs_tree::longer_paths) == 0 || size < path_head)
        return found;
    const found_entry path = look_up(tables.tree->long_paths, bytes);
    if (path.node == no_node)
        return found;
    const strs_walk_node& node = tables.nodes[path.node];
    const std::size_t rest = node.label_size - path.in_label;
    if (size - path_head < rest || !same_bytes(text + path_head, tables.label_bytes + node.label + path.in_label, rest))
        return found;
    const std::size_t matched = path_head + rest;
    return {node.children, tables.nodes[path.node + 1].children, text + matched, size - matched,
            node.path_leaf_count != 0 ? path.node : found.reached};
}

// The deepest node on which a keyword ends, or above which one ends, whose path the text begins with; or `no_node`.
// The text holds three bytes at least.
template <bool WithLookups>
std::uint32_t deepest_node(const walk_tables& tables, const char* text, std::size_t size) {
    const std::size_t bucket = strs_bucket({text, size});
    const std::uint32_t roots = tables.buckets[bucket];
    if constexpr (!WithLookups)
        return walk_down(tables, walk{roots, tables.buckets[bucket + 1], text, size, no_node});
    return walk_down(tables,
                     (roots & strs_tree::looked_up) != 0
                         ? look_up_start(tables, tables.tree->shapes[bucket], text, size)
                         : walk{roots, tables.buckets[bucket + 1] & ~strs_tree::looked_up, text, size, no_node});
}

// The keys of a lookup being built, by the group that the first hash gives them.
struct key_groups {
    std::span<const strs_lookup_entry> items;
    unsigned shift;
    // Those of group g are members[firsts[g]] up to members[firsts[g + 1]], as indexes of `items`.
    std::span<std::uint32_t> firsts;
    std::span<std::uint32_t> members;
    std::size_t largest;

    std::span<const std::uint32_t> group(std::size_t group) const {
        return std::span(members).subspan(firsts[group], firsts[group + 1] - firsts[group]);
    }
};

// False when the pool fails.
bool group_keys(key_groups& keys, std::span<const strs_lookup_entry> items, unsigned bits, sm_pool& pool) {
    const std::size_t groups = std::size_t{1} << bits;
    keys = {items, 64 - bits, make_array<std::uint32_t>(pool, groups + 1),
            make_array<std::uint32_t>(pool, items.size()), 0};
    const std::span next = make_array<std::uint32_t>(pool, groups);
    if (!keys.firsts.data() || !keys.members.data() || !next.data())
        return false;
    for (const strs_lookup_entry& item : items)
        ++keys.firsts[group_of(item.key, keys.shift) + 1];
    std::partial_sum(keys.firsts.begin(), keys.firsts.end(), keys.firsts.begin());
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const std::size_t group = group_of(items[i].key, keys.shift);
        keys.members[keys.firsts[group] + next[group]++] = i;
        keys.largest = std::max<std::size_t>(keys.largest, next[group]);
    }
    return true;
}

// Whether the seed sends the group's keys to places that are free and differ, which it then takes.
bool fits(const key_groups& keys, std::span<const std::uint32_t> group, std::uint32_t seed, unsigned shift,
          std::span<std::uint8_t> taken) {
    std::size_t placed = 0;
    for (; placed < group.size(); ++placed) {
        const std::size_t entry = entry_of(keys.items[group[placed]].key, seed, shift);
        if (taken[entry] != 0)
            break;
        taken[entry] = 1;
    }
    if (placed == group.size())
        return true;
    for (const std::uint32_t item : group.first(placed))
        taken[entry_of(keys.items[item].key, seed, shift)] = 0;
    return false;
}

// A seed for each group, the largest groups first, while most places are free; false when one finds none.
bool find_seeds(const key_groups& keys, std::span<std::uint32_t> seeds, unsigned shift, std::span<std::uint8_t> taken) {
    constexpr std::uint32_t most_seeds = 1U << 16U;
    for (std::size_t size = keys.largest; size > 0; --size) {
        for (std::size_t group = 0; group < seeds.size(); ++group) {
            if (keys.group(group).size() != size)
                continue;
            std::uint32_t seed = 0;
            while (seed < most_seeds && !fits(keys, keys.group(group), seed, shift, taken))
                ++seed;
            if (seed == most_seeds)
                return false;
            seeds[group] = seed;
        }
    }
    return true;
}

// Fills the lookup with the entries, whose keys differ; false when the pool fails. There are about two keys to a group
// and four places to three keys, and more places where a group finds no seed.
bool build_lookup(strs_lookup& table, std::span<const strs_lookup_entry> items, sm_pool& pool) {
    unsigned group_bits = 1;
    while ((std::size_t{1} << group_bits) * 2 < items.size())
        ++group_bits;
    unsigned entry_bits = 1;
    while ((std::size_t{1} << entry_bits) * 3 < items.size() * 4)
        ++entry_bits;
    key_groups keys;
    const std::span seeds = make_array<std::uint32_t>(pool, std::size_t{1} << group_bits);
    if (!seeds.data() || !group_keys(keys, items, group_bits, pool))
        return false;
    for (;; ++entry_bits) {
        const std::span taken = make_array<std::uint8_t>(pool, std::size_t{1} << entry_bits);
        if (!taken.data())
            return false;
        if (find_seeds(keys, seeds, 64 - entry_bits, taken))
            break;
    }
    // A key that none of the entries has, for the empty ones.
    std::uint64_t empty = 0;
    while (std::ranges::any_of(items, [&](const strs_lookup_entry& item) { return item.key == empty; }))
        ++empty;
    const std::span entries = make_array<strs_lookup_entry>(pool, std::size_t{1} << entry_bits);
    if (!entries.data())
        return false;
    std::ranges::fill(entries, strs_lookup_entry{empty, no_node, 0});
    for (const strs_lookup_entry& item : items)
        entries[entry_of(item.key, seeds[group_of(item.key, keys.shift)], 64 - entry_bits)] = item;
    table = {seeds.data(), entries.data(), keys.shift, 64 - entry_bits};
    return true;
}

// A node of the tree being finished, in the order of the copy: the roots bucket by bucket, then level after level, the
// children of each node together. A parent comes before its children.
struct queued {
    const strs_tree_node* node;
    std::uint32_t parent; // the node count for a root
    std::uint32_t depth;  // the length of the path down to the end of its label
    std::uint32_t path_size;
    std::uint32_t bucket;
    std::uint32_t level;              // 1 for a root
    std::array<char, path_head> head; // of the path, padded with zeros
};

// A walk that may go down more levels than this costs more than the look-ups.
// The lookups stand for the first eight bytes of a walk, which cost them more than this many levels.
constexpr std::uint32_t most_walked_levels = 2;
// A bucket of few keywords is left to the walk: most starts in a text leave it within a level or two.
constexpr std::uint32_t fewest_looked_up_keywords = 8;

// The lookups for the buckets whose trees branch often near their roots: their keywords of up to seven bytes by their
// texts, and their paths that go past seven by their first eight bytes. False when the pool fails.
bool add_lookups(strs_tree& tree, std::span<const queued> order, sm_pool& pool) {
    const std::span levels = make_array<std::uint32_t>(pool, strs_tree::bucket_count);
    if (!levels.data())
        return false;
    // The levels that begin within the first eight bytes, and the keywords, of each bucket.
    const std::span keywords = make_array<std::uint32_t>(pool, strs_tree::bucket_count);
    if (!keywords.data())
        return false;
    for (const queued& node : order) {
        if (node.depth - node.node->label.size() < path_head)
            levels[node.bucket] = std::max(levels[node.bucket], node.level);
        keywords[node.bucket] += node.node->leaves ? 1 : 0;
    }
    const auto looked_up = [&](std::size_t bucket) {
        return levels[bucket] > most_walked_levels && keywords[bucket] >= fewest_looked_up_keywords;
    };
    const auto is_short = [&](const queued& node) {
        return looked_up(node.bucket) && node.node->leaves && node.depth <= longest_short_keyword;
    };
    const auto is_long = [&](const queued& node) {
        return looked_up(node.bucket) && node.depth >= path_head && node.depth - node.node->label.size() < path_head;
    };
    for (std::size_t bucket = 0; bucket < strs_tree::bucket_count; ++bucket) {
        tree.buckets[bucket] |= looked_up(bucket) ? strs_tree::looked_up : 0;
        tree.has_lookups = tree.has_lookups || looked_up(bucket);
    }
    std::size_t short_count = 0;
    std::size_t long_count = 0;
    for (const queued& node : order) {
        strs_tree::shape& shape = tree.shapes[node.bucket];
        if (is_short(node)) {
            ++short_count;
            shape.lengths = static_cast<std::uint16_t>(shape.lengths | 1U << node.depth);
            shape.last_bytes =
                static_cast<std::uint16_t>(shape.last_bytes | 1U << byte_value(node.head[node.depth - 1]) % 16U);
        }
        if (is_long(node)) {
            ++long_count;
            shape.lengths = static_cast<std::uint16_t>(shape.lengths | strs_tree::longer_paths);
        }
    }
    const std::span short_keywords = make_array<strs_lookup_entry>(pool, short_count);
    const std::span long_paths = make_array<strs_lookup_entry>(pool, long_count);
    if ((short_count != 0 && !short_keywords.data()) || (long_count != 0 && !long_paths.data()))
        return false;
    short_count = 0;
    long_count = 0;
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        const queued& node = order[i];
        std::uint64_t head = 0;
        std::memcpy(&head, node.head.data(), sizeof head);
        if (is_short(node))
            short_keywords[short_count++] = {short_key(head, node.depth), i, 0};
        if (is_long(node)) {
            const auto above = static_cast<std::uint32_t>(node.depth - node.node->label.size());
            long_paths[long_count++] = {head, i, static_cast<std::uint32_t>(path_head - above)};
        }
    }
    return build_lookup(tree.short_keywords, short_keywords, pool) && build_lookup(tree.long_paths, long_paths, pool);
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
    const std::span order = make_array<queued>(pool, count);
    if (!order.data())
        return TALMIRON_OUT_OF_MEMORY;
    std::uint32_t placed = 0;
    for (std::size_t bucket = 0; bucket < strs_tree::bucket_count; ++bucket) {
        tree.buckets[bucket] = placed;
        for (const strs_tree_node* root = tree.roots[bucket]; root; root = root->sibling)
            order[placed++] = {root, count, 0, 0, static_cast<std::uint32_t>(bucket), 1, {}};
    }
    tree.buckets.back() = placed;
    std::size_t label_byte_count = 0;
    std::size_t path_leaf_count = 0;
    for (std::uint32_t i = 0; i < placed; ++i) {
        queued& next = order[i];
        for (const strs_tree_node* child = next.node->child; child; child = child->sibling)
            order[placed++] = {child, i, 0, 0, next.bucket, next.level + 1, {}};
        const bool root = next.parent == count;
        const std::uint32_t above = root ? 0 : order[next.parent].depth;
        next.depth = above + static_cast<std::uint32_t>(next.node->label.size());
        next.path_size = root ? 0 : order[next.parent].path_size;
        if (!root)
            next.head = order[next.parent].head;
        if (above < path_head)
            std::copy_n(next.node->label.begin(), std::min<std::size_t>(next.depth, path_head) - above,
                        &next.head[above]);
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

    if (!add_lookups(tree, order, pool)) {
        tree.buckets = {};
        return TALMIRON_OUT_OF_MEMORY;
    }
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

namespace {

// A tree without lookups, such as one of words as scripts are written, is walked by a loop that never asks for them.
template <bool WithLookups>
void find_hits_in(const strs_tree& tree, const strs_starts& starts, string_view text, position base, strs_hits& hits) {
    const walk_tables tables{tree.buckets.data(), &tree, tree.nodes, tree.first_bytes, tree.label_bytes};
    const char* const stretch = text.data() + base;
    const std::size_t left = text.size() - base;
    std::size_t count = 0;
    for (const std::uint8_t offset : std::span(starts.offsets).first(starts.count)) {
        // Each start leaves room for a keyword's first three bytes.
        const std::uint32_t node = deepest_node<WithLookups>(tables, stretch + offset, left - offset);
        hits.offsets[count] = offset;
        hits.nodes[count] = node;
        count += node != no_node ? 1 : 0;
    }
    hits.count = count;
}

} // namespace

void strs_find_hits(const strs_tree& tree, string_view text, position base, strs_hits& hits) {
    strs_starts starts;
    starts.count = 0;
    if (tree.finished)
        strs_collect_starts(tree, tail(text, base), starts);
    if (tree.has_lookups)
        find_hits_in<true>(tree, starts, text, base, hits);
    else
        find_hits_in<false>(tree, starts, text, base, hits);
}

} // namespace talmiron

#include "html/analysis/url_report.h"

#include <bit>
#include <utility>

#include "script/terms/flat_terms.h"

namespace talmiron {

// Of an AA tree: a left child has a lower rank than its parent, and so has a right grandchild. The depth stays below
// twice the logarithm of the number of nodes.
struct url_report_node {
    url_report_entry entry;
    url_report_node *left, *right;
    std::uint32_t hash;
    unsigned rank;

    string_view text() const { return {entry.text, entry.text_size - 1}; }
};

namespace {

// Far more than a document gives rise to; it keeps the buckets to a few MiB.
constexpr std::size_t most_buckets = std::size_t{1} << 20;

// A key of hash and text: most comparisons end at the hash, without a read of either text.
struct node_key {
    std::uint32_t hash;
    string_view text;

    std::strong_ordering operator<=>(const url_report_node& node) const {
        if (hash != node.hash)
            return hash <=> node.hash;
        return text <=> node.text();
    }
};

// FNV-1a, a byte at a time, so that both byte orders give the same buckets.
std::uint32_t hash_of(string_view text) {
    std::uint32_t hash = 2166136261U;
    for (const char c : text)
        hash = (hash ^ byte_value(c)) * 16777619U;
    return hash;
}

url_report_node*& root_for(url_report_index& index, std::uint32_t hash) {
    return index.buckets.empty() ? index.root : index.buckets[hash & (index.buckets.size() - 1)].root;
}

url_report_entry* find_entry(url_report_node* node, const node_key& key) {
    while (node) {
        const auto order = key <=> *node;
        if (std::is_eq(order))
            return &node->entry;
        node = std::is_lt(order) ? node->left : node->right;
    }
    return nullptr;
}

url_report_node* skew(url_report_node* node) {
    url_report_node* left = node->left;
    if (!left || left->rank != node->rank)
        return node;
    node->left = std::exchange(left->right, node);
    return left;
}

url_report_node* split(url_report_node* node) {
    url_report_node* right = node->right;
    if (!right || !right->right || right->right->rank != node->rank)
        return node;
    node->right = std::exchange(right->left, node);
    ++right->rank;
    return right;
}

// Answers the new root.
url_report_node* insert(url_report_node* root, url_report_node& node) {
    if (!root)
        return &node;
    url_report_node*& side = std::is_lt(node_key{node.hash, node.text()} <=> *root) ? root->left : root->right;
    side = insert(side, node);
    return split(skew(root));
}

url_report_entry* append_entry(const scan& s, url_report_index& index, const node_key& key) {
    const text_buffer copy = copy_text(s.pool, key.text);
    url_report_node* node = present(copy) ? make<url_report_node>(s.pool) : nullptr;
    if (!node)
        return nullptr;
    node->entry.text = copy.data;
    node->entry.text_size = static_cast<std::uint32_t>(copy.size + 1);
    node->hash = key.hash;
    url_report_node*& root = root_for(index, key.hash);
    root = insert(root, *node);
    (index.last ? index.last->next : s.doc.url_report.first) = &node->entry;
    index.last = &node->entry;
    return index.last;
}

} // namespace

url_report_index make_url_report_index(const scan& s, std::size_t expected_texts) {
    url_report_index index;
    if (expected_texts > 1)
        index.buckets = make_array<url_report_bucket>(s.pool, std::bit_ceil(std::min(expected_texts, most_buckets)));
    return index;
}

void add_to_url_report(const scan& s, url_report_index& index, string_view text, std::uint32_t source_flags,
                       std::uint32_t attribute_flags) {
    if (!present(text) || contains_any(s, text, {2154, 2211, 2195}))
        return;
    const node_key key{hash_of(text), text};
    url_report_entry* entry = find_entry(root_for(index, key.hash), key);
    if (!entry)
        entry = append_entry(s, index, key);
    if (entry) {
        entry->source_flags |= source_flags;
        entry->attribute_flags |= attribute_flags;
    }
}

void report_urls(const url_report_block& block, const host_link& host) {
    if (!block.first)
        return;
    if (const std::optional<report_interface> reports = get_report_interface(host))
        reports->report(host.handle, host.ctx, REPORT_URLS, &block);
}

} // namespace talmiron

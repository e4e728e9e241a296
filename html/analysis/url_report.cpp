#include "html/analysis/url_report.h"

#include <utility>

#include "script/terms/flat_terms.h"

namespace talmiron {

// Of an AA tree: a left child has a lower rank than its parent, and so has a right grandchild. The depth stays below
// twice the logarithm of the number of nodes.
struct url_report_node {
    url_report_entry entry;
    url_report_node *left, *right;
    unsigned rank;

    string_view text() const { return {entry.text, entry.text_size - 1}; }
};

namespace {

url_report_entry* find_entry(url_report_node* node, string_view text) {
    while (node) {
        const auto order = text <=> node->text();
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
    url_report_node*& side = node.text() < root->text() ? root->left : root->right;
    side = insert(side, node);
    return split(skew(root));
}

url_report_entry* append_entry(const scan& s, url_report_index& index, string_view text) {
    const text_buffer copy = copy_text(s.pool, text);
    url_report_node* node = present(copy) ? make<url_report_node>(s.pool) : nullptr;
    if (!node)
        return nullptr;
    node->entry.text = copy.data;
    node->entry.text_size = static_cast<std::uint32_t>(copy.size + 1);
    index.root = insert(index.root, *node);
    (index.last ? index.last->next : s.doc.url_report.first) = &node->entry;
    index.last = &node->entry;
    return index.last;
}

} // namespace

void add_to_url_report(const scan& s, url_report_index& index, string_view text, std::uint32_t source_flags,
                       std::uint32_t attribute_flags) {
    if (!present(text) || contains_any(s, text, {2154, 2211, 2195}))
        return;
    url_report_entry* entry = find_entry(index.root, text);
    if (!entry)
        entry = append_entry(s, index, text);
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

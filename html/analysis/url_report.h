// The URLs that the host is told about: one entry for each distinct text, in the order of first mention. Entries and
// their texts come from the scan's pool, so the host must use them during the report call.
#pragma once

#include <span>

#include "html/document/scan.h"

namespace talmiron {

struct url_report_node;

struct url_report_bucket {
    url_report_node* root;
};

// Finds an entry by its text. A hash picks a bucket, and each bucket is a balanced tree ordered by hash and text, so
// texts that share a hash cost a logarithm each, as in one tree, and no choice of URLs can slow it down further. Every
// addition to one report must go through the same index. Without buckets it is one tree.
struct url_report_index {
    std::span<url_report_bucket> buckets;
    url_report_node* root = nullptr;
    url_report_entry* last = nullptr;
};

// With about a bucket for each of `expected_texts`. A pool that fails leaves one tree, which still works.
url_report_index make_url_report_index(const scan& s, std::size_t expected_texts);

// A text that is listed already only gains the flags. Some keywords keep a URL out; so does a failure of the pool.
void add_to_url_report(const scan& s, url_report_index& index, string_view text, std::uint32_t source_flags,
                       std::uint32_t attribute_flags);

// The host is not called for an empty report.
void report_urls(const url_report_block& block, const host_link& host);

} // namespace talmiron

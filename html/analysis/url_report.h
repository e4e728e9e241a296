// The URLs that the host is told about: one entry for each distinct text, in the order of first mention. Entries and
// their texts come from the scan's pool, so the host must use them during the report call.
#pragma once

#include "html/document/scan.h"

namespace talmiron {

struct url_report_node;

// Finds an entry by its text. It is a balanced tree, which no choice of URLs can slow down. Every addition to one
// report must go through the same index.
struct url_report_index {
    url_report_node* root = nullptr;
    url_report_entry* last = nullptr;
};

// A text that is listed already only gains the flags. Some keywords keep a URL out; so does a failure of the pool.
void add_to_url_report(const scan& s, url_report_index& index, string_view text, std::uint32_t source_flags,
                       std::uint32_t attribute_flags);

// The host is not called for an empty report.
void report_urls(const url_report_block& block, const host_link& host);

} // namespace talmiron

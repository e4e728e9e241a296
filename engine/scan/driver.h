// The road of one object, from its bytes to the answer for the host. Whatever the scan needs comes from one pool that
// is released before the call returns.
#pragma once

#include "engine/keywords/engine.h"

namespace talmiron {

struct scan_request {
    string_view object_name; // may be absent
    std::uint64_t object_size;
    std::uint32_t scan_flags;
};

// Answers the scan_result bits. `status` is set when the scan was cut short or left something out, and never cleared.
std::uint32_t analyse_html2(host_link host, const h3_engine* engine, const scan_request& request, std::uint32_t& status,
                            char* detection_name);

} // namespace talmiron

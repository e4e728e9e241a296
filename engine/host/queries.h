// Questions to the host about the object being scanned. Each asks afresh, and answers false, 0 or null when the host
// cannot tell. Texts stay the host's.
#pragma once

#include "engine/host/host_link.h"

namespace talmiron {

bool was_in_chm(const host_link& host);
bool was_in_swf(const host_link& host);
// Only for the scripts of a PDF document, not for its other streams.
bool was_in_pdf(const host_link& host);

std::uint64_t get_container_size(const host_link& host);
const char* return_base_filename(const host_link& host);

// Whether the host's definitions database switches a rule number off.
bool sigdb_locked_proper(const host_link& host, std::uint32_t hit_id);

inline bool sigdb_locked(const host_link& host, std::uint32_t hit_id) {
    return sigdb_locked_proper(host, hit_id);
}

} // namespace talmiron

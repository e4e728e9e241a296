// Gets the object's bytes from the host: its views, and as much of its beginning as is worth scanning. Views are the
// host's; buffers come from the scan's pool. A failed seek or read sets the status.
#pragma once

#include "engine/memory/pool.h"

namespace talmiron {

// Absent when the host has none.
string_view get_view(const host_link& host, void* object_info_handle, host_view which);

// How many bytes to read. Only objects whose first or last bytes give reason are read beyond the usual 100 KiB.
std::uint32_t get_scanbuffer_size(const host_link& host, void* object_info_handle, string_view head_view,
                                  std::uint64_t object_size);

// At most `count` bytes from the object's start, with a NUL after them; absent on failure.
text_buffer read_beginning(sm_pool& pool, void* object_info_handle, std::uint32_t count);

// Makes binary bytes searchable without moving them: NUL becomes 0x01, and capitals become lower case.
void h3_replace_zero_bytes(text_buffer& text);

} // namespace talmiron

// The arena allocator. A pool takes chunks from the host, hands out pieces of them, and gives everything back at once
// in smdone; nothing from it is freed or destructed singly. Every refusal answers null and sets the status of the
// pool's host link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>

#include "engine/base/text.h"
#include "engine/host/host_link.h"

namespace talmiron {

struct sm_chunk_link {
    void* chunk;
    sm_chunk_link* next;
    std::size_t size;
};

struct sm_pool {
    host_link* host = nullptr;
    // The first chunk holds the usual scan buffer and a small document.
    std::uint32_t pool_initial_size = 0x20000;
    // Added to a request that does not fit, to size the next chunk.
    std::uint32_t pool_growth = 0x10000;

    char* chunk = nullptr;
    std::uint32_t chunk_size = 0;
    std::uint32_t used = 0;
    sm_chunk_link* chunks = nullptr;
};

inline constexpr std::uint32_t largest_chunk = 0x700000;

// The size of the first chunk, or 0. A pool without a first chunk still works: it takes one at its first request.
std::uint32_t sminit(sm_pool& pool);
// Aligned to 8 bytes and not cleared. A request that would need more than the largest chunk is refused.
void* smmalloc(sm_pool& pool, std::size_t size);
inline void smfree(sm_pool& /*pool*/, void* /*block*/) {}
void smdone(sm_pool& pool);

// Like smmalloc, for sizes that follow the input: a large request gets a host block of its own, whatever its size,
// and leaves the current chunk in use.
void* take_bytes(sm_pool& pool, std::uint64_t size);

template <class Record>
concept pool_record = std::is_trivially_destructible_v<Record> && alignof(Record) <= 8;

// A copy of `value`, or null.
template <pool_record Record>
Record* make(sm_pool& pool, const Record& value) {
    void* block = smmalloc(pool, sizeof(Record));
    return block ? std::construct_at(static_cast<Record*>(block), value) : nullptr;
}

// A cleared record, or null.
template <pool_record Record>
Record* make(sm_pool& pool) {
    void* block = smmalloc(pool, sizeof(Record));
    return block ? std::construct_at(static_cast<Record*>(block)) : nullptr;
}

// Cleared records; the span's address is null on failure.
template <pool_record Record>
std::span<Record> make_array(sm_pool& pool, std::size_t count) {
    auto* records = static_cast<Record*>(take_bytes(pool, std::uint64_t{count} * sizeof(Record)));
    if (!records)
        return {};
    std::uninitialized_value_construct_n(records, count);
    return {records, count};
}

// A copy with a NUL after it; absent on failure.
text_buffer copy_text(sm_pool& pool, string_view text);

} // namespace talmiron

#include "engine/memory/pool.h"

// Without this, AddressSanitizer would see a chunk as one block and miss an overrun into its unused rest.
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(block, size) ((void)(block), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(block, size) ((void)(block), (void)(size))
#endif

namespace talmiron {
namespace {

// Beyond any text or table that the largest scan buffer can give rise to, and safe for a 32-bit size_t.
constexpr std::uint64_t largest_block = 0x7FFFFFFF;

void* refuse(sm_pool& pool) {
    pool.host->status = TALMIRON_OUT_OF_MEMORY;
    return nullptr;
}

// A host block that smdone will give back.
void* take_listed_block(sm_pool& pool, std::size_t size) {
    void* block = take_block(*pool.host, size);
    void* link = block ? take_block(*pool.host, sizeof(sm_chunk_link)) : nullptr;
    if (!link) {
        give_back(*pool.host, block);
        return nullptr;
    }
    pool.chunks = std::construct_at(static_cast<sm_chunk_link*>(link), sm_chunk_link{block, pool.chunks, size});
    return block;
}

// On failure the current chunk stays in use.
bool start_chunk(sm_pool& pool, std::uint64_t size) {
    void* chunk = size <= largest_chunk ? take_listed_block(pool, static_cast<std::size_t>(size)) : refuse(pool);
    if (!chunk)
        return false;
    pool.chunk = static_cast<char*>(chunk);
    pool.chunk_size = static_cast<std::uint32_t>(size);
    pool.used = 0;
    ASAN_POISON_MEMORY_REGION(pool.chunk, pool.chunk_size);
    return true;
}

} // namespace

std::uint32_t sminit(sm_pool& pool) {
    pool = {pool.host, pool.pool_initial_size, pool.pool_growth};
    start_chunk(pool, pool.pool_initial_size);
    return pool.chunk_size;
}

void* smmalloc(sm_pool& pool, std::size_t size) {
    if (size > largest_chunk)
        return refuse(pool);
    const auto rounded = static_cast<std::uint32_t>(size + 7) & ~std::uint32_t{7};
    if (pool.used + rounded >= pool.chunk_size && !start_chunk(pool, std::uint64_t{rounded} + pool.pool_growth))
        return nullptr;
    char* block = pool.chunk + pool.used;
    pool.used += rounded;
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    return block;
}

void smdone(sm_pool& pool) {
    for (sm_chunk_link* link = pool.chunks; link;) {
        sm_chunk_link* next = link->next;
        ASAN_UNPOISON_MEMORY_REGION(link->chunk, link->size);
        give_back(*pool.host, link->chunk);
        give_back(*pool.host, link);
        link = next;
    }
    pool = {pool.host, pool.pool_initial_size, pool.pool_growth};
}

void* take_bytes(sm_pool& pool, std::uint64_t size) {
    if (size > largest_block)
        return refuse(pool);
    const auto bytes = static_cast<std::size_t>(size);
    return bytes > pool.pool_growth ? take_listed_block(pool, bytes) : smmalloc(pool, bytes);
}

text_buffer copy_text(sm_pool& pool, string_view text) {
    auto* copy = static_cast<char*>(take_bytes(pool, std::uint64_t{text.size()} + 1));
    if (!copy)
        return {};
    *std::ranges::copy(text, copy).out = '\0';
    return {copy, text.size()};
}

} // namespace talmiron

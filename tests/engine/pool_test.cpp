/*
 * Tests the pool that hands out memory from larger chunks taken from the host. The session counts
 * the host's allocations and the blocks still held, which shows when the pool turns to the host
 * and whether smdone returns everything.
 */
#include <gtest/gtest.h>

#include "tests/support/fixtures.h"

namespace talmiron::test {
namespace {

TEST(pool, serves_from_a_chunk_until_it_is_full_and_gives_everything_back) {
    workspace w;
    ASSERT_EQ(sminit(w.pool), 131072U);
    const std::size_t allocations = w.session.seen.allocations;
    const auto* first = static_cast<char*>(smmalloc(w.pool, 1));
    // One byte takes up eight, so the next block starts at 8 and ends at 131,064. The 8 bytes
    // asked for after it already need a new chunk.
    EXPECT_EQ(smmalloc(w.pool, 131056), first + 8);
    EXPECT_EQ(w.session.seen.allocations, allocations);

    ASSERT_NE(smmalloc(w.pool, 8), nullptr);
    EXPECT_EQ(w.pool.chunk_size, 65544U);
    // Far above what smmalloc grants, and it leaves chunk_size as it was.
    ASSERT_NE(take_bytes(w.pool, 20'000'000), nullptr);
    EXPECT_EQ(w.pool.chunk_size, 65544U);

    smdone(w.pool);
    EXPECT_EQ(w.session.seen.blocks_held, 0U);
    EXPECT_EQ(w.host.status, TALMIRON_OK);
}

TEST(pool, refuses_an_oversized_request_without_asking_the_host) {
    for (const std::size_t size :
         {std::size_t{7'274'497}, std::size_t{0x80000000}, std::size_t{0xFFFFFFFC}, not_found}) {
        workspace w;
        sminit(w.pool);
        const std::size_t allocations = w.session.seen.allocations;
        EXPECT_EQ(smmalloc(w.pool, size), nullptr) << size;
        EXPECT_EQ(w.session.seen.allocations, allocations);
        EXPECT_EQ(w.host.status, TALMIRON_OUT_OF_MEMORY);
        EXPECT_NE(smmalloc(w.pool, 7'274'496), nullptr);
    }
}

TEST(pool, stays_usable_after_a_refused_chunk_or_link) {
    // Either of the two allocations behind a new chunk can fail, and the other must not be left
    // behind.
    for (const std::size_t refused : {1U, 2U}) {
        workspace w;
        w.session.refuse_allocation(refused);
        EXPECT_EQ(sminit(w.pool), 0U);
        EXPECT_EQ(w.session.seen.blocks_held, 0U);

        const auto* first = static_cast<char*>(smmalloc(w.pool, 16));
        ASSERT_NE(first, nullptr);
        w.session.refuse_allocation(refused);
        EXPECT_EQ(smmalloc(w.pool, 100'000), nullptr);
        // The failed request has not moved the current chunk on.
        EXPECT_EQ(smmalloc(w.pool, 16), first + 16);
        smdone(w.pool);
        EXPECT_EQ(w.session.seen.blocks_held, 0U);
    }
}

} // namespace
} // namespace talmiron::test

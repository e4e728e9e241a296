// The stand-in host, driven as a module written apart from this project would: by byte offsets, not by our header's
// names. The offsets are those of a 32-bit host; a slot grows with the pointer.
#include "host/host.h"
#include "tests/host/scratch_folder.h"

#include <gtest/gtest.h>

#include <thread>

namespace talmiron::stand_in {
namespace {

template <class Signature>
Signature* packed_at(const void* table, std::size_t offset) {
    // Turns a 32-bit offset into a slot number and then into this machine's offset: 64 is slot 16,
    // which starts at byte 128 where pointers take 8 bytes.
    const auto* bytes = static_cast<const std::uint8_t*>(table) + offset / 4 * sizeof(void*);
    std::uintptr_t address = 0;
    // The first byte is the most significant. Going byte by byte also makes the table's alignment
    // irrelevant.
    for (std::size_t i = 0; i < sizeof address; ++i)
        address = address << 8U | bytes[i];
    return reinterpret_cast<Signature*>(address); // NOLINT(performance-no-int-to-ptr)
}

template <class Signature>
Signature* word_at(const void* table, std::size_t offset) {
    return reinterpret_cast<Signature*>(static_cast<void* const*>(table)[offset / 4]);
}

struct client {
    explicit client(const session& s) : handle(s.handle()), ctx(s.ctx()) {}

    const void* table(std::uint32_t id) const { return handle->get_interface(handle, ctx, id); }
    // Most table 12 calls take this pointer as their first argument, in place of the handle and
    // context.
    void* info() const { return handle->get_handle(handle, ctx, 12, 3); }

    void* alloc(std::uint64_t size) const { return packed_at<host_alloc>(table(1), 64)(handle, ctx, size); }
    void free(void* block) const { packed_at<host_free>(table(1), 68)(handle, ctx, block); }
    void* heap_create() const { return packed_at<host_heap_create>(table(1), 128)(handle, ctx, 16384, 4096, 1); }
    void* heap_alloc(void* heap, std::uint32_t size) const {
        return packed_at<host_heap_alloc>(table(1), 120)(heap, size);
    }
    void heap_destroy(void* heap) const { packed_at<host_heap_destroy>(table(1), 132)(heap); }

    std::string view(std::uint32_t which) const {
        std::uint64_t size = 0;
        const std::uint8_t* bytes = word_at<host_get_view>(table(12), 16)(info(), which, &size);
        return {bytes, bytes + size};
    }

    std::string read(std::uint64_t offset, std::size_t count) const {
        std::uint32_t stream = 0;
        word_at<host_get_stream>(table(12), 188)(info(), &stream);
        if (packed_at<host_seek>(table(1), 20)(handle, ctx, stream, offset, 0) == -1)
            return "seek failed";
        // A read may stop short, so the buffer is cut to the count the host reports. A byte that
        // is counted but was not written would show up as a question mark.
        std::string buffer(count, '?');
        std::uint64_t done = 0;
        if (packed_at<host_read>(table(1), 8)(handle, ctx, stream, buffer.data(), count, &done) == -1)
            return "read failed";
        return buffer.substr(0, static_cast<std::size_t>(done));
    }

    host_handle* handle;
    std::uint32_t ctx;
};

TEST(stand_in_host, serves_memory_and_files_alike) {
    const scratch_folder folder;
    folder.write("digits", "0123456789");
    host owner;
    // The third read and the fourth seek of a session fail. Below, the third call of read passes
    // its seek and fails in reading, the fourth fails in seeking and so reads nothing, and the
    // fifth works again.
    const options faulty = {.view_size = 4, .fail_read = 3, .fail_seek = 4};
    session in_memory(owner, "0123456789", faulty);
    session in_file(owner, object::open(folder / "digits"), faulty);

    for (const session* s : {&in_memory, &in_file}) {
        const client module(*s);
        EXPECT_EQ(s->object_size(), 10U);
        EXPECT_EQ(module.view(1), "0123");
        EXPECT_EQ(module.view(2), "6789");
        EXPECT_EQ(module.read(7, 100), "789");
        // The low 32 bits of this offset are zero, so a host that cut it short would return the
        // digits from the start.
        EXPECT_EQ(module.read(1ULL << 32U, 100), "");
        EXPECT_EQ(module.read(0, 1), "read failed");
        EXPECT_EQ(module.read(0, 1), "seek failed");
        EXPECT_EQ(module.read(0, 2), "01");
        // Three bytes from offset 7, none past the end and two from the last read. The failed
        // calls add nothing.
        EXPECT_EQ(s->seen.bytes_read, 5U);
    }
}

TEST(stand_in_host, reaches_the_end_of_a_file_beyond_4_gib) {
    constexpr std::uint64_t size = 5ULL << 30U;
    const scratch_folder folder;
    folder.write_sparse("huge", "head", size, "tail");
    host owner;
    session s(owner, object::open(folder / "huge"), {.view_size = 4});

    EXPECT_EQ(s.object_size(), size);
    EXPECT_EQ(client(s).view(2), "tail");
    EXPECT_EQ(client(s).read(size - 3, 8), "ail");
}

TEST(stand_in_host, tells_origin_and_names) {
    host owner;
    session s(owner, "", {.name = "a.js", .origin = pdf_container(), .file_name = "report.pdf"});
    // Set after the session exists, so the host has to look the size up when it is asked. The
    // value does not fit in 32 bits.
    s.settings.origin->size = 1ULL << 40U;
    const client module(s);
    const void* table = module.table(0);
    // The table starts at an odd address, so its slots cannot be read as ordinary aligned
    // pointers.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(table) % 2, 1U);

    std::uint32_t family = 0;
    std::uint32_t kind = 0;
    const char* type = nullptr;
    void* origin = packed_at<host_get_container>(table, 40)(module.handle, module.ctx);
    EXPECT_EQ(packed_at<host_describe_container>(table, 220)(module.handle, origin, &family, &kind, &type), 0);
    EXPECT_STREQ(type, "PDF");

    std::uint64_t size = 0;
    word_at<host_container_size>(module.table(12), 184)(module.info(), &size);
    EXPECT_EQ(size, 1ULL << 40U);

    void* root = packed_at<host_get_root>(table, 44)(module.handle, module.ctx);
    void* file = packed_at<host_get_file>(table, 36)(module.handle, root);
    // The host takes the context number, widened to a pointer, as well as the file it handed out,
    // and gives the same names for both.
    void* widened = reinterpret_cast<void*>(std::uintptr_t{module.ctx}); // NOLINT(performance-no-int-to-ptr)
    for (void* named : {file, widened}) {
        const void* names = packed_at<host_get_names>(table, 96)(module.handle, named);
        EXPECT_STREQ(packed_at<const char>(names, 0), "report.pdf");
        EXPECT_STREQ(packed_at<const char>(names, 4), "pdf_js_a.js");
    }
}

TEST(stand_in_host, notes_rule_numbers_and_copies_reports) {
    host owner;
    session s(owner, "", {.disabled = {20}});
    const client module(s);

    for (const std::uint32_t number : {30U, 20U, 30U})
        EXPECT_EQ(word_at<host_is_hit_locked>(module.table(12), 300)(module.info(), 3, number) != 0, number == 20);
    // Numbers are kept in the order of their first question, and the second 30 leaves no entry.
    EXPECT_EQ(s.seen.asked, (std::vector<std::uint32_t>{30, 20}));

    // The list runs from first to second, so the tail is built before the entry that points to it.
    url_report_entry second = {1, 2, 3, "bc", nullptr};
    url_report_entry first = {1, 0, 2, "a", &second};
    const url_report_block block = {&first, {}};
    word_at<host_report>(module.table(2), 0)(module.handle, module.ctx, 6, &block);
    EXPECT_EQ(s.seen.urls, (std::vector<reported_url>{{"a", 1, 0}, {"bc", 1, 2}}));

    // This is the well-known CRC-32 check value for these nine digits. The caller passes the
    // starting value, and the result comes back already inverted.
    EXPECT_EQ(word_at<host_checksum>(module.table(12), 216)(0xFFFFFFFF, "123456789", 9), 0xCBF43926);
}

TEST(stand_in_host, accounts_for_memory_and_refuses_on_demand) {
    host owner;
    session s(owner);
    const client module(s);

    void* block = module.alloc(100);
    void* heap = module.heap_create();
    ASSERT_NE(module.heap_alloc(heap, 20), nullptr);
    EXPECT_NE(*static_cast<std::uint8_t*>(block), 0);
    module.free(block);
    // The heap itself counts as a block of no bytes, next to its block of 20. The peak of 120
    // dates from before the 100 were freed.
    EXPECT_EQ(s.seen.blocks_held, 2U);
    EXPECT_EQ(s.seen.bytes_held, 20U);
    EXPECT_EQ(s.seen.peak_bytes, 120U);
    // Cut to 32 bits this size would be 8 and would succeed.
    EXPECT_EQ(module.alloc(1ULL << 63U | 8U), nullptr);

    // Counts from here: the first request works, the second is refused, the third works. With
    // keep_refusing set, later ones fail too, heap creation included.
    s.refuse_allocation(2);
    EXPECT_NE(module.heap_alloc(heap, 1), nullptr);
    EXPECT_EQ(module.alloc(1), nullptr);
    EXPECT_NE(module.heap_alloc(heap, 1), nullptr);
    s.settings.keep_refusing = true;
    EXPECT_EQ(module.heap_alloc(heap, 1), nullptr);
    EXPECT_EQ(module.heap_create(), nullptr);
    EXPECT_EQ(s.seen.refusals, 3U);

    // The three blocks taken from the heap were not freed one by one; destroying the heap releases
    // them.
    module.heap_destroy(heap);
    EXPECT_EQ(s.seen.blocks_held, 0U);
    EXPECT_EQ(s.seen.bytes_held, 0U);
}

TEST(stand_in_host, ends_the_process_when_memory_is_misused) {
    host owner;
    session one(owner);
    session other(owner);
    const client module(one);

    void* block = module.alloc(8);
    // A death test runs its statement in a child process, so the block is still held here and the
    // next line can free it properly.
    EXPECT_DEATH(client(other).free(block), "a context that does not hold it");
    module.free(block);
    EXPECT_DEATH(module.free(block), "freed twice");

    void* heap = module.heap_create();
    module.heap_destroy(heap);
    EXPECT_DEATH(module.heap_alloc(heap, 8), "a heap that does not exist");
}

TEST(stand_in_host, keeps_the_sessions_of_several_threads_apart) {
    host owner;
    const auto work = [&](const std::string& text) {
        // More rounds than the host has room for sessions, so this passes only if ended sessions
        // give their places back.
        for (std::size_t round = 0; round < 4 * host::max_sessions; ++round) {
            session s(owner, text);
            ASSERT_EQ(client(s).read(0, 10), text);
        }
    };
    // Declared last, so the threads are joined before the lambda and the host they use go away.
    const std::array threads = {std::jthread(work, "a"), std::jthread(work, "b"), std::jthread(work, "c")};
}

} // namespace
} // namespace talmiron::stand_in

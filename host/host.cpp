/*
 * Plays the engine's side of the interface: tables of functions that the module fetches through
 * get_interface and calls back. A session takes a seat in the host when it is made, and the seat's
 * index plus one is the context by which callbacks find it again. Other calls pass a handle, which
 * is the address of the session or of one of its heaps. The session's settings decide what is
 * withheld, refused or made to fail, and its activity keeps the record. The tables are filled once
 * and shared; what changes lies in the sessions and seats.
 */
#include "host/host.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace talmiron::stand_in {
namespace {

constexpr std::uint32_t object_stream = 7; // any number but 0, which a forgetful caller would pass as well
constexpr std::uint32_t info_handle_kind = 3;
constexpr std::uint32_t rule_lock_kind = 3;
constexpr int junk_byte = 0xA5;

// Does not return after a breach, so the code behind a call may rely on the condition, as
// session_of does when it follows the pointer.
void require(bool condition, const char* breach) {
    if (condition)
        return;
    static_cast<void>(std::fprintf(stderr, "stand-in host: %s\n", breach));
    std::abort();
}

// Packed records start one byte into aligned storage, so reading them as native words fails where alignment matters.
template <std::size_t Size>
void pack(std::array<std::uint8_t, Size>& storage, std::size_t slot, const void* address) {
    auto value = reinterpret_cast<std::uintptr_t>(address);
    // Stores the address most significant byte first on every platform, filling from the last byte
    // backwards. With 8-byte pointers slot 0 takes bytes 1 to 8 and slot 1 takes 9 to 16; byte 0
    // is the offset that spoils the alignment. A slot beyond the storage makes at() throw.
    for (std::size_t byte = sizeof value; byte > 0; --byte, value >>= 8U)
        storage.at(slot * sizeof value + byte) = static_cast<std::uint8_t>(value);
}

template <std::size_t Size>
const void* packed_start(const std::array<std::uint8_t, Size>& storage) {
    return &storage[1];
}

// Naming the type holds each function to its declaration in the public header.
template <class Signature>
const void* address_of(Signature* function) {
    return reinterpret_cast<const void*>(function);
}

} // namespace

// The start is used as it comes, but the result is inverted. To go on over a second piece, pass
// the inverse of the first result as the start. No data and a start of all ones give 0.
std::uint32_t checksum(std::uint32_t start, const void* data, std::uint32_t length) {
    // The remainder of each byte value, worked out at compile time with the bit-reversed
    // polynomial. For byte 128, seven shifts bring the set bit down to 1 and the eighth step
    // leaves 0xEDB88320 itself.
    static constexpr auto remainders = [] {
        std::array<std::uint32_t, 256> table = {};
        for (std::uint32_t byte = 0; byte < table.size(); ++byte) {
            std::uint32_t remainder = byte;
            for (int bit = 0; bit < 8; ++bit)
                remainder = (remainder >> 1U) ^ ((remainder & 1U) != 0 ? 0xEDB88320U : 0U);
            table[byte] = remainder;
        }
        return table;
    }();
    std::uint32_t sum = start;
    for (const std::uint8_t byte : std::span(static_cast<const std::uint8_t*>(data), length))
        sum = (sum >> 8U) ^ remainders[(sum ^ byte) & 0xFFU];
    return ~sum;
}

// Compares the kind alone, so is_hit_locked is counted for all rules together.
std::size_t activity::count(query kind) const {
    return static_cast<std::size_t>(std::ranges::count(queries, kind, &asked_query::kind));
}

// Compares the number too, so this tells how often one particular rule was asked about.
std::size_t activity::count(asked_query which) const {
    return static_cast<std::size_t>(std::ranges::count(queries, which));
}

// The functions behind the tables. Every opaque handle but a heap is the session's address.
struct callbacks {
    static session& session_of(host_handle* handle, std::uintptr_t ctx) {
        // The cast down from the private base is open to this struct only as a friend of host. The
        // acquiring load pairs with the exchange in admit, so a thread that sees the session also
        // sees what was written before it was seated.
        session* found = static_cast<host*>(handle)->seat_of(ctx).holder.load(std::memory_order_acquire);
        require(found != nullptr, "a context that has ended was used");
        return *found;
    }

    static session& session_of(void* handle) {
        require(handle != nullptr, "a null handle was used");
        return *static_cast<session*>(handle);
    }

    // The list keeps its elements in place, so a heap's address stays good while others are
    // created.
    static session::heap& heap_of(void* handle) {
        auto* heap = static_cast<session::heap*>(handle);
        require(heap != nullptr && !heap->destroyed, "a heap that does not exist was used");
        return *heap;
    }

    // The object interface

    static void* get_container(host_handle* handle, std::uint32_t ctx) {
        session& s = session_of(handle, ctx);
        s.seen.queries.push_back({query::get_container});
        // The session's address serves as the container handle, which describe_container turns
        // back. Null tells the module that the object was not taken out of anything.
        return s.settings.origin ? &s : nullptr;
    }

    static std::int32_t describe_container(host_handle* /*handle*/, void* which, std::uint32_t* family,
                                           std::uint32_t* kind, const char** type) {
        session& s = session_of(which);
        s.seen.queries.push_back({query::describe_container});
        const container& origin = s.settings.origin.value();
        // A container that does not describe itself leaves the caller's variables untouched; the
        // result is returned in either case. The type's text belongs to the settings, so it lasts
        // only while the origin there is unchanged.
        if (origin.describes_itself) {
            *family = origin.family;
            *kind = origin.kind;
            *type = origin.type ? origin.type->c_str() : nullptr;
        }
        return origin.describe_result;
    }

    static void* get_root(host_handle* handle, std::uint32_t ctx) {
        session& s = session_of(handle, ctx);
        s.seen.queries.push_back({query::get_root});
        return s.withholds(offer::root) ? nullptr : &s;
    }

    static void* get_file(host_handle* /*handle*/, void* root) {
        session& s = session_of(root);
        s.seen.queries.push_back({query::get_file});
        // The file handle is the root handle again, that is, the session's address, which
        // get_names accepts.
        return s.withholds(offer::file) ? nullptr : root;
    }

    static const void* get_names(host_handle* handle, void* file_or_ctx) {
        // The argument may be a context or a file handle. Values up to max_sessions are taken as
        // contexts, larger ones as addresses. Null therefore ends up in seat_of, which refuses
        // context 0.
        const auto number = reinterpret_cast<std::uintptr_t>(file_or_ctx);
        session& s = number <= host::max_sessions ? session_of(handle, number) : session_of(file_or_ctx);
        s.seen.queries.push_back({query::get_names});
        if (s.withholds(offer::names))
            return nullptr;
        // Addresses handed out earlier stay good for as long as the name is the same.
        if (std::string name = s.object_name(); name != s.name_)
            s.name_ = std::move(name);
        // Without a file name of its own the object's name stands in for it.
        const std::string& file_name = s.settings.file_name ? *s.settings.file_name : s.name_;
        // Both entries are rewritten in the same storage at each call, so a table handed out
        // earlier shows the latest state. A withheld name becomes a null entry, while the table
        // itself is still returned.
        pack(s.names_, 0, s.withholds(offer::file_name) ? nullptr : file_name.c_str());
        pack(s.names_, 1, s.withholds(offer::object_name) ? nullptr : s.name_.c_str());
        return packed_start(s.names_);
    }

    // The services table

    static std::int32_t read(host_handle* handle, std::uint32_t ctx, std::uint32_t stream, void* buffer,
                             std::uint64_t count, std::uint64_t* done) {
        session& s = session_of(handle, ctx);
        // The count goes up before anything can fail, so failed calls are included and the first
        // read is number 1. A fail_read of 0 thus never matches.
        if (++s.seen.reads == s.settings.fail_read || stream != object_stream)
            return -1;
        const auto got = s.object_.read(s.position_, {static_cast<char*>(buffer), static_cast<std::size_t>(count)});
        if (!got) {
            // errno is kept at once, before another library call can overwrite it. Failures made
            // on purpose above leave file_error alone, which tells them from real ones.
            s.seen.file_error = errno;
            return -1;
        }
        // Moves on by what was really read, so a short read succeeds and the next one carries on
        // from there.
        s.position_ += *got;
        s.seen.bytes_read += *got;
        *done = *got;
        return 0;
    }

    static std::int32_t seek(host_handle* handle, std::uint32_t ctx, std::uint32_t stream, std::uint64_t offset,
                             std::uint32_t whence) {
        session& s = session_of(handle, ctx);
        // Only seeks from the start are served. A refused one leaves the position where it was,
        // and the offset is not compared with the object's size here.
        if (++s.seen.seeks == s.settings.fail_seek || stream != object_stream || whence != SEEK_SET)
            return -1;
        s.position_ = offset;
        return 0;
    }

    static void* alloc(host_handle* handle, std::uint32_t ctx, std::uint64_t size) {
        return session_of(handle, ctx).allocate(size);
    }

    static void free(host_handle* handle, std::uint32_t ctx, void* block) { session_of(handle, ctx).release(block); }

    static void* heap_create(host_handle* handle, std::uint32_t ctx, std::uint32_t /*first_size*/,
                             std::uint32_t /*growth*/, std::uint32_t /*mode*/) {
        session& s = session_of(handle, ctx);
        // Creating a heap uses up a number in the count of allocations, so it can be the one
        // refused.
        if (!s.grant_allocation())
            return nullptr;
        // Counts the heap itself as held, so a heap that is never destroyed shows even when it is
        // empty.
        ++s.seen.blocks_held;
        return &s.heaps_.emplace_back(session::heap{.owner = &s});
    }

    static void* heap_alloc(void* handle, std::uint32_t size) {
        session::heap& heap = heap_of(handle);
        void* block = heap.owner->allocate(size);
        // Remembered so that heap_destroy can give it back; a refused block is not.
        if (block)
            heap.blocks.push_back(block);
        return block;
    }

    static void heap_destroy(void* handle) {
        session::heap& heap = heap_of(handle);
        // Each block goes through release, so one that was already freed singly is caught here as
        // freed twice. The list is emptied first and keeps no stale addresses.
        for (void* block : std::exchange(heap.blocks, {}))
            heap.owner->release(block);
        heap.destroyed = true;
        --heap.owner->seen.blocks_held;
    }

    // The report interface

    static void report(host_handle* handle, std::uint32_t ctx, std::uint32_t code, const url_report_block* block) {
        require(code == REPORT_URLS && block != nullptr, "an unknown report was made");
        activity& seen = session_of(handle, ctx).seen;
        ++seen.reports;
        for (const url_report_entry* entry = block->first; entry; entry = entry->next) {
            // The size includes the closing zero: "ab" must be given as 3.
            require(entry->text_size == std::strlen(entry->text) + 1, "a reported URL has a wrong size");
            seen.urls.push_back({entry->text, entry->source_flags, entry->attribute_flags});
        }
    }

    // The object-information interface

    static const std::uint8_t* get_view(void* handle, std::uint32_t which, std::uint64_t* size) {
        require(which == HOST_VIEW_HEAD || which == HOST_VIEW_TAIL, "an unknown view was asked for");
        session& s = session_of(handle);
        const bool head = which == HOST_VIEW_HEAD;
        if (s.withholds(head ? offer::head_view : offer::tail_view))
            return nullptr;
        // No more than the object holds, so the subtraction for the tail cannot wrap. With 10
        // bytes and a view size of 4 the head starts at 0 and the tail at 6; an object of 3 bytes
        // is given whole as both. Head and tail have storage of their own, so asking for one
        // leaves the other alone.
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(s.settings.view_size, s.object_.size()));
        const auto bytes = s.object_.view(head ? 0 : s.object_.size() - count, count, head ? s.head_ : s.tail_);
        if (!bytes) {
            s.seen.file_error = errno;
            return nullptr;
        }
        *size = bytes->size();
        return reinterpret_cast<const std::uint8_t*>(bytes->data());
    }

    static std::int32_t container_size(void* handle, std::uint64_t* value) {
        const auto& origin = session_of(handle).settings.origin;
        *value = origin ? origin->size : 0;
        return 0;
    }

    static std::int32_t get_stream(void* handle, std::uint32_t* stream) {
        // Called only for its check of the handle.
        session_of(handle);
        *stream = object_stream;
        return 0;
    }

    static std::int32_t is_hit_locked(void* handle, std::uint32_t kind, std::uint32_t hit_id) {
        require(kind == rule_lock_kind, "an unknown kind of lock was asked about");
        session& s = session_of(handle);
        s.seen.queries.push_back({query::is_hit_locked, hit_id});
        // The list of queries above keeps repeats; this one keeps the first of each, in order. The
        // search is linear.
        if (std::ranges::find(s.seen.asked, hit_id) == s.seen.asked.end())
            s.seen.asked.push_back(hit_id);
        return s.settings.disabled.contains(hit_id) ? 1 : 0;
    }

    // The handle

    struct tables {
        // One spare byte plus room up to the highest slot in use. A slot added beyond that needs a
        // larger array.
        alignas(void*) std::array<std::uint8_t, 1 + (SLOT_DESCRIBE_CONTAINER + 1) * sizeof(void*)> object = {};
        alignas(void*) std::array<std::uint8_t, 1 + (SLOT_HEAP_DESTROY + 1) * sizeof(void*)> services = {};
        std::array<const void*, SLOT_REPORT + 1> reporting = {};
        std::array<const void*, SLOT_IS_HIT_LOCKED + 1> object_info = {};
    };

    // Slots that are not set here stay null. The first two tables are packed byte by byte; the
    // other two hold ordinary pointers.
    static tables fill_tables() {
        tables t;
        pack(t.object, SLOT_GET_FILE, address_of<host_get_file>(get_file));
        pack(t.object, SLOT_GET_CONTAINER, address_of<host_get_container>(get_container));
        pack(t.object, SLOT_GET_ROOT, address_of<host_get_root>(get_root));
        pack(t.object, SLOT_GET_NAMES, address_of<host_get_names>(get_names));
        pack(t.object, SLOT_DESCRIBE_CONTAINER, address_of<host_describe_container>(describe_container));
        pack(t.services, SLOT_READ, address_of<host_read>(read));
        pack(t.services, SLOT_SEEK, address_of<host_seek>(seek));
        pack(t.services, SLOT_ALLOC, address_of<host_alloc>(alloc));
        pack(t.services, SLOT_FREE, address_of<host_free>(free));
        pack(t.services, SLOT_HEAP_ALLOC, address_of<host_heap_alloc>(heap_alloc));
        pack(t.services, SLOT_HEAP_CREATE, address_of<host_heap_create>(heap_create));
        pack(t.services, SLOT_HEAP_DESTROY, address_of<host_heap_destroy>(heap_destroy));
        t.reporting[SLOT_REPORT] = address_of<host_report>(report);
        t.object_info[SLOT_GET_VIEW] = address_of<host_get_view>(get_view);
        t.object_info[SLOT_CONTAINER_SIZE] = address_of<host_container_size>(container_size);
        t.object_info[SLOT_GET_STREAM] = address_of<host_get_stream>(get_stream);
        t.object_info[SLOT_CHECKSUM] = address_of<host_checksum>(checksum);
        t.object_info[SLOT_IS_HIT_LOCKED] = address_of<host_is_hit_locked>(is_hit_locked);
        return t;
    }

    static const void* get_interface(host_handle* handle, std::uint32_t ctx, std::uint32_t id) {
        // Initialised once, even when several threads make the first call together, and constant
        // from then on, so sessions share it without a lock.
        static const tables all = fill_tables();
        const session& s = session_of(handle, ctx);
        switch (id) {
        case HOST_OBJECT_INTERFACE:
            return s.withholds(offer::object_interface) ? nullptr : packed_start(all.object);
        case HOST_SERVICES_TABLE:
            return s.withholds(offer::services_table) ? nullptr : packed_start(all.services);
        case HOST_REPORT_INTERFACE:
            return s.withholds(offer::report_interface) ? nullptr : all.reporting.data();
        case HOST_OBJECT_INFO_INTERFACE:
            return s.withholds(offer::object_info_interface) ? nullptr : all.object_info.data();
        default:
            return nullptr;
        }
    }

    static void* get_handle(host_handle* handle, std::uint32_t ctx, std::uint32_t id, std::uint32_t kind) {
        session& s = session_of(handle, ctx);
        // Both numbers must match; any other pair gets null, as does a handle that the settings
        // withhold.
        const bool known = id == HOST_OBJECT_INFO_INTERFACE && kind == info_handle_kind;
        return known && !s.withholds(offer::object_info_handle) ? &s : nullptr;
    }
};

// The module is given this base alone and reaches everything else through its two functions.
host::host() : host_handle{nullptr, callbacks::get_interface, callbacks::get_handle} {}

// A thread goes back to the seat that it had last, so threads soon stop meeting.
std::uint32_t host::admit(session& newcomer) {
    // Shared by all hosts that the thread uses. It is only a hint where to begin, so a seat taken
    // meanwhile costs no more than another step. From seat 255 the search goes on at 0.
    thread_local std::size_t last_seat = 0;
    for (std::size_t tried = 0; tried < max_sessions; ++tried) {
        const std::size_t index = (last_seat + tried) % max_sessions;
        // Set anew for each seat, because a failed exchange overwrites it with the holder it
        // found.
        session* nobody = nullptr;
        if (seats_[index].holder.compare_exchange_strong(nobody, &newcomer)) {
            last_seat = index;
            return static_cast<std::uint32_t>(index + 1); // context 0 means "none"
        }
    }
    throw std::runtime_error("too many sessions at once");
}

host::seat& host::seat_of(std::uintptr_t ctx) {
    // Keeps the index in range: context 1 is seat 0, and 0 or anything above max_sessions ends the
    // process.
    require(ctx >= 1 && ctx <= max_sessions, "an unknown context was used");
    return seats_[ctx - 1];
}

session::session(host& owner, object scanned, options chosen)
    : settings(std::move(chosen)), host_(owner), object_(std::move(scanned)), ctx_(owner.admit(*this)) {}

session::~session() {
    // What is left in the map was never given back by the module; release has taken out the rest.
    for (const auto& [block, size] : block_sizes_)
        std::free(block);
    // Comes last, as another thread may take the seat, and with it the same context number, from
    // here on.
    host_.seat_of(ctx_).holder.store(nullptr, std::memory_order_release);
}

std::string session::object_name() const {
    return settings.origin ? settings.origin->name_prefix + settings.name : settings.name;
}

std::uint32_t session::scan_flags() const {
    static constexpr std::array<std::uint32_t, highest_level - lowest_level + 1> by_level = {
        SCAN_LEVEL_MINUS_1, SCAN_LEVEL_0, SCAN_LEVEL_1, SCAN_LEVEL_2, SCAN_LEVEL_3, SCAN_LEVEL_4};
    // Flags set outright win over the level. Otherwise level -1 is entry 0 and level 2 is entry 3;
    // at() throws for a level outside the table.
    return settings.scan_flags.value_or(by_level.at(static_cast<std::size_t>(settings.level - lowest_level)));
}

bool session::grant_allocation() {
    const std::size_t nth = ++seen.allocations;
    const std::size_t first_refused = settings.refuse_allocation;
    // With refuse_allocation at 3 the third request fails and the fourth succeeds, unless
    // keep_refusing is set, when all later ones fail too. Zero refuses none, as counting starts at
    // 1.
    const bool refused = nth == first_refused || (settings.keep_refusing && first_refused != 0 && nth > first_refused);
    if (refused)
        ++seen.refusals;
    return !refused;
}

// Each block is an allocation of its own and of its exact size, so that a sanitizer sees every step over its edge.
void* session::allocate(std::uint64_t size) {
    // The request is counted before its size is looked at, so even an impossible one takes a
    // number.
    if (!grant_allocation() || size > static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()))
        return nullptr;
    const auto bytes = static_cast<std::size_t>(size);
    // malloc may answer null for size 0, which would pass for a failure, so at least one byte is
    // asked for. The size recorded stays 0.
    void* block = std::malloc(std::max<std::size_t>(bytes, 1));
    if (!block)
        return nullptr;
    if (settings.junk_in_blocks)
        std::memset(block, junk_byte, bytes);
    block_sizes_.emplace(block, bytes);
    ++seen.blocks_held;
    seen.bytes_held += bytes;
    // Only ever rises: after 100 and 50 bytes, freeing the 100 and taking 20 leaves the peak at
    // 150.
    seen.peak_bytes = std::max(seen.peak_bytes, seen.bytes_held);
    return block;
}

void session::release(void* block) {
    const auto entry = block_sizes_.find(block);
    // Null is refused too, unlike by the C function, since allocate never records it.
    require(entry != block_sizes_.end(), "a block was freed twice, or under a context that does not hold it");
    --seen.blocks_held;
    seen.bytes_held -= entry->second;
    // The size is read and the entry erased before the memory goes back, so the map holds only
    // live blocks.
    block_sizes_.erase(entry);
    std::free(block);
}

} // namespace talmiron::stand_in

// A stand-in for the scanning engine that loads the module. A `host` holds the interface tables. A `session` is one
// context of that host, with one object: it owns all memory taken under that context and notes what the module did.
//
//     stand_in::host host;
//     stand_in::session session(host, "<html>", {.origin = stand_in::pdf_container()});
//     some_function(host.handle(), session.ctx());
//
// A session is for one thread at a time. Sessions share no lock and no counter, so any number of threads may use one
// host. A call that breaks the contract (a block freed twice or under another context, an unknown context) ends the
// process with a message: no test can overlook that.
#pragma once

#include "host/object.h"
#include "host/options.h"
#include "include/talmiron.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace talmiron::stand_in {

struct reported_url {
    std::string text;
    std::uint32_t source_flags = 0;
    std::uint32_t attribute_flags = 0;

    bool operator==(const reported_url&) const = default;
};

// The calls by which the module asks about the object, which a host may count.
enum class query : std::uint8_t { get_container, describe_container, get_names, get_root, get_file, is_hit_locked };

struct asked_query {
    query kind;
    std::uint32_t number = 0; // the rule number of is_hit_locked

    bool operator==(const asked_query&) const = default;
};

// What the module did in one session. Failed calls count as calls.
struct activity {
    std::vector<reported_url> urls;
    std::size_t reports = 0;
    std::vector<std::uint32_t> asked; // the rule numbers, each once, in the order first asked about
    std::vector<asked_query> queries; // every one, in order

    [[nodiscard]] std::size_t count(query kind) const;
    [[nodiscard]] std::size_t count(asked_query which) const;

    std::size_t allocations = 0;
    std::size_t refusals = 0;
    std::size_t blocks_held = 0; // not given back so far; a heap counts as a block too
    std::uint64_t bytes_held = 0;
    std::uint64_t peak_bytes = 0;

    std::size_t reads = 0;
    std::size_t seeks = 0;
    std::uint64_t bytes_read = 0; // without the views
    int file_error = 0;           // the errno of a read that really failed, a view's included
};

// With a start of all ones, the CRC-32 of zip files.
std::uint32_t checksum(std::uint32_t start, const void* data, std::uint32_t length);

class session;

class host : private host_handle {
public:
    static constexpr std::size_t max_sessions = 256; // at one time

    host();
    host(const host&) = delete;
    host& operator=(const host&) = delete;

    host_handle* handle() { return this; }

private:
    friend class session;
    friend struct callbacks;

    // Seats lie a cache line apart, so that threads that open and close sessions do not slow each other.
    struct alignas(64) seat {
        std::atomic<session*> holder = nullptr;
    };

    std::uint32_t admit(session& newcomer);
    seat& seat_of(std::uintptr_t ctx);

    // Not inside the object: qemu faults on a 32-bit SPARC compare-and-swap in a large stack frame.
    std::vector<seat> seats_ = std::vector<seat>(max_sessions);
};

class session {
public:
    explicit session(host& owner, object scanned = {}, options chosen = {});
    session(const session&) = delete;
    session& operator=(const session&) = delete;
    ~session(); // releases whatever the module did not

    [[nodiscard]] host_handle* handle() const { return host_.handle(); }
    [[nodiscard]] std::uint32_t ctx() const { return ctx_; }

    // What to pass to htmlanalyse2.
    [[nodiscard]] std::string object_name() const;
    [[nodiscard]] std::uint64_t object_size() const { return settings.claimed_size.value_or(object_.size()); }
    [[nodiscard]] std::uint32_t scan_flags() const;

    // Counted from now: 1 is the very next one.
    void refuse_allocation(std::size_t nth) { settings.refuse_allocation = seen.allocations + nth; }

    options settings; // may be changed between calls
    activity seen;

private:
    friend struct callbacks;

    struct heap {
        session* owner = nullptr;
        std::vector<void*> blocks = {};
        bool destroyed = false;
    };

    [[nodiscard]] bool withholds(offer what) const { return settings.withheld.contains(what); }
    bool grant_allocation();
    void* allocate(std::uint64_t size);
    void release(void* block);

    host& host_;
    object object_;
    std::uint64_t position_ = 0;
    std::unordered_map<void*, std::size_t> block_sizes_;
    std::list<heap> heaps_; // destroyed ones stay, so that a late use can be told

    // What the module is handed by address.
    std::string head_;
    std::string tail_;
    std::string name_;
    alignas(void*) std::array<std::uint8_t, 1 + 2 * sizeof(void*)> names_ = {};

    std::uint32_t ctx_; // last: the seat is taken only once nothing else can throw
};

} // namespace talmiron::stand_in

// One call's line to the host: its handle and context, and its interface tables read into plain function pointers.
// Whatever goes wrong on that line is noted in `status`, so that code which can go on without a block or a record
// need not pass the failure up by hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "talmiron.h"

namespace talmiron {

struct object_interface {
    host_get_file* get_file;
    host_get_container* get_container;
    host_get_root* get_root;
    host_get_names* get_names;
    host_describe_container* describe_container;
};

struct services_table {
    host_read* read;
    host_seek* seek;
    host_alloc* alloc;
    host_free* free;
    host_heap_alloc* heap_alloc;
    host_heap_create* heap_create;
    host_heap_destroy* heap_destroy;
};

struct object_info_interface {
    host_get_view* get_view;
    host_container_size* container_size;
    host_get_stream* get_stream;
    host_checksum* checksum;
    host_is_hit_locked* is_hit_locked;
};

struct report_interface {
    host_report* report;
};

struct host_link {
    host_handle* handle = nullptr;
    std::uint32_t ctx = 0;
    // A table that the host does not offer is all null.
    services_table services{};
    object_interface objects{};
    object_info_interface object_info{};
    error_code status = TALMIRON_OK;

    bool has_services() const { return services.alloc != nullptr; }
    bool has_objects() const { return objects.get_container != nullptr; }
    bool has_object_info() const { return object_info.get_view != nullptr; }
};

// For set-up, which has no object to ask about.
host_link link_services(host_handle* handle, std::uint32_t ctx);
host_link link_host(host_handle* handle, std::uint32_t ctx);

std::optional<report_interface> get_report_interface(const host_link& host);
void* get_object_info_handle(const host_link& host);

// The address in one slot of a packed table or record.
std::uintptr_t packed_slot(const void* table, std::size_t slot);

// A block straight from the host, for the caller to give back. A refusal answers null and sets the status.
void* take_block(host_link& host, std::size_t size);
void give_back(const host_link& host, void* block);

// A block from the host that goes back at the end of the scope.
class temporary_block {
public:
    temporary_block(host_link& host, std::size_t size) : host_(host), block_(take_block(host, size)) {}
    ~temporary_block() { give_back(host_, block_); }
    temporary_block(const temporary_block&) = delete;
    temporary_block& operator=(const temporary_block&) = delete;

    // Null when the host refused.
    char* bytes() const { return static_cast<char*>(block_); }

private:
    host_link& host_;
    void* block_;
};

} // namespace talmiron

/*
 * Asks the host for its interface tables and copies their slots into typed function pointers,
 * which callers then use directly. link_host builds on link_services, and a table that is refused
 * leaves its pointers null, so a group has to be tested for before it is used. Blocks are taken
 * and given back through the same link, whose handle and context go along with the request.
 */
#include "engine/host/host_link.h"

#include <bit>
#include <cstring>

namespace talmiron {
namespace {

// What get_handle is asked with, beside the interface's id, for the object being scanned.
constexpr std::uint32_t current_object = 3;

template <class Function>
void read_packed(const void* table, std::size_t slot, Function*& function) {
    function = std::bit_cast<Function*>(packed_slot(table, slot));
}

// For the tables whose slots hold an address in the machine's own byte order. The copy goes
// through memcpy, so the table need not be aligned.
template <class Function>
void read_word(const void* table, std::size_t slot, Function*& function) {
    std::memcpy(&function, static_cast<const char*>(table) + slot * sizeof(void*), sizeof(void*));
}

const void* get_table(const host_link& host, host_interface_id id) {
    return host.handle ? host.handle->get_interface(host.handle, host.ctx, id) : nullptr;
}

} // namespace

// Reads the slot most significant byte first, whatever the machine's byte order: with four-byte
// pointers, 12 34 56 78 gives 0x12345678. Slots are counted in pointers, so slot 2 then starts at
// byte 8.
std::uintptr_t packed_slot(const void* table, std::size_t slot) {
    const auto* bytes = static_cast<const std::uint8_t*>(table) + slot * sizeof(void*);
    std::uintptr_t address = 0;
    for (std::size_t i = 0; i < sizeof(void*); ++i)
        address = address << 8 | bytes[i];
    return address;
}

host_link link_services(host_handle* handle, std::uint32_t ctx) {
    host_link host{handle, ctx};
    if (const void* table = get_table(host, HOST_SERVICES_TABLE)) {
        read_packed(table, SLOT_READ, host.services.read);
        read_packed(table, SLOT_SEEK, host.services.seek);
        read_packed(table, SLOT_ALLOC, host.services.alloc);
        read_packed(table, SLOT_FREE, host.services.free);
        read_packed(table, SLOT_HEAP_ALLOC, host.services.heap_alloc);
        read_packed(table, SLOT_HEAP_CREATE, host.services.heap_create);
        read_packed(table, SLOT_HEAP_DESTROY, host.services.heap_destroy);
    }
    return host;
}

host_link link_host(host_handle* handle, std::uint32_t ctx) {
    host_link host = link_services(handle, ctx);
    if (const void* table = get_table(host, HOST_OBJECT_INTERFACE)) {
        read_packed(table, SLOT_GET_FILE, host.objects.get_file);
        read_packed(table, SLOT_GET_CONTAINER, host.objects.get_container);
        read_packed(table, SLOT_GET_ROOT, host.objects.get_root);
        read_packed(table, SLOT_GET_NAMES, host.objects.get_names);
        read_packed(table, SLOT_DESCRIBE_CONTAINER, host.objects.describe_container);
    }
    if (const void* table = get_table(host, HOST_OBJECT_INFO_INTERFACE)) {
        read_word(table, SLOT_GET_VIEW, host.object_info.get_view);
        read_word(table, SLOT_CONTAINER_SIZE, host.object_info.container_size);
        read_word(table, SLOT_GET_STREAM, host.object_info.get_stream);
        read_word(table, SLOT_CHECKSUM, host.object_info.checksum);
        read_word(table, SLOT_IS_HIT_LOCKED, host.object_info.is_hit_locked);
    }
    return host;
}

std::optional<report_interface> get_report_interface(const host_link& host) {
    const void* table = get_table(host, HOST_REPORT_INTERFACE);
    if (!table)
        return std::nullopt;
    report_interface reports{};
    read_word(table, SLOT_REPORT, reports.report);
    return reports;
}

// Does not test the handle, unlike get_table, so call it only once has_object_info() holds.
void* get_object_info_handle(const host_link& host) {
    return host.handle->get_handle(host.handle, host.ctx, HOST_OBJECT_INFO_INTERFACE, current_object);
}

// Needs a linked services table. A success leaves `status` alone, so an earlier failure stays on
// record.
void* take_block(host_link& host, std::size_t size) {
    void* block = host.services.alloc(host.handle, host.ctx, size);
    if (!block)
        host.status = TALMIRON_OUT_OF_MEMORY;
    return block;
}

void give_back(const host_link& host, void* block) {
    if (block)
        host.services.free(host.handle, host.ctx, block);
}

} // namespace talmiron

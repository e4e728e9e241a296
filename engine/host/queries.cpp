/*
 * Answers questions by going from the context to the host's own objects, such as the container,
 * the root or a file, and then reading a description or a name from them. A step that comes back
 * null ends the chain with the neutral answer. Nothing is kept between calls, so was_in_chm and
 * was_in_swf each fetch and describe the container anew.
 */
#include "engine/host/queries.h"

#include <bit>

#include "engine/base/text.h"

namespace talmiron {
namespace {

constexpr std::uint32_t compiled_help_family = 1;
constexpr std::uint32_t compiled_help_kind = 30;
// What is_hit_locked is told about the kind of number that it is asked.
constexpr std::uint32_t heuristic_rule_number = 3;

// The value is the index of the slot in the packed names record.
enum class name_slot { file = 0, object = 1 };

struct container_description {
    std::uint32_t family = 0;
    std::uint32_t kind = 0;
    string_view type; // absent when the host failed
};

bool can_ask(const host_link& host) {
    return host.ctx != 0 && host.has_objects();
}

void* get_container(const host_link& host) {
    return can_ask(host) ? host.objects.get_container(host.handle, host.ctx) : nullptr;
}

container_description describe(const host_link& host, void* container) {
    container_description description;
    const char* type = nullptr;
    // A string_view must not be built from a null pointer, so `type` stays absent, and equals no
    // name, unless the host both succeeds and supplies one.
    if (host.objects.describe_container(host.handle, container, &description.family, &description.kind, &type) == 0 &&
        type)
        description.type = type;
    return description;
}

container_description describe_container(const host_link& host) {
    void* container = get_container(host);
    return container ? describe(host, container) : container_description{};
}

const char* get_name(const host_link& host, void* object, name_slot slot) {
    const void* names = host.objects.get_names(host.handle, object);
    return names ? std::bit_cast<const char*>(packed_slot(names, static_cast<std::size_t>(slot))) : nullptr;
}

} // namespace

bool was_in_chm(const host_link& host) {
    const container_description container = describe_container(host);
    return container.family == compiled_help_family && container.kind == compiled_help_kind;
}

bool was_in_swf(const host_link& host) {
    const string_view type = describe_container(host).type;
    return type == "SWC" || type == "SWF";
}

// A host can tell the order of its calls: the object's name comes before the container's description.
bool was_in_pdf(const host_link& host) {
    void* container = get_container(host);
    if (!container)
        return false;
    // The context number itself is passed as the object, widened to pointer size because bit_cast
    // needs equal sizes.
    const char* name = get_name(host, std::bit_cast<void*>(std::uintptr_t{host.ctx}), name_slot::object);
    return name && describe(host, container).type == "PDF" && starts_with(name, "pdf_js_");
}

std::uint64_t get_container_size(const host_link& host) {
    std::uint64_t size = 0;
    if (host.has_object_info() && get_container(host))
        if (void* handle = get_object_info_handle(host))
            host.object_info.container_size(handle, &size);
    return size;
}

const char* return_base_filename(const host_link& host) {
    void* root = can_ask(host) ? host.objects.get_root(host.handle, host.ctx) : nullptr;
    void* file = root ? host.objects.get_file(host.handle, root) : nullptr;
    const char* name = file ? get_name(host, file, name_slot::file) : nullptr;
    if (!name)
        return nullptr;
    for (const string_view prefix : {R"(FIL\\\.\)", R"(FIL\)"})
        if (starts_with(name, prefix))
            return name + prefix.size();
    return name;
}

bool sigdb_locked_proper(const host_link& host, std::uint32_t hit_id) {
    // Without a handle the answer is false, so the rule stays switched on.
    void* handle = can_ask(host) && host.has_object_info() ? get_object_info_handle(host) : nullptr;
    return handle && host.object_info.is_hit_locked(handle, heuristic_rule_number, hit_id) != 0;
}

} // namespace talmiron

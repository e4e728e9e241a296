// What a stand-in host says about one object, and the ways in which it can be told to let the module down.
// Every field has a default, so name only what matters: `{.level = 4, .origin = pdf_container()}`.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace talmiron::stand_in {

// The file that an object was taken out of.
struct container {
    std::uint32_t family = 0;
    std::uint32_t kind = 0;
    std::optional<std::string> type = {};
    std::string name_prefix = {}; // goes before the name of an object taken out of it
    std::uint64_t size = 0;
    std::int32_t describe_result = 0;
    bool describes_itself = true; // false: describe_container writes nothing at all
};

inline container pdf_container() {
    return {.type = "PDF", .name_prefix = "pdf_js_"};
}

inline container swf_container() {
    return {.type = "SWF"};
}

inline container chm_container() {
    return {.family = 1, .kind = 30, .type = "CHM"};
}

inline std::optional<container> container_named(std::string_view name) {
    if (name == "pdf")
        return pdf_container();
    if (name == "swf")
        return swf_container();
    if (name == "chm")
        return chm_container();
    return std::nullopt;
}

// The things that a host may answer with null.
enum class offer {
    object_interface,
    services_table,
    report_interface,
    object_info_interface,
    object_info_handle,
    head_view,
    tail_view,
    root,
    file,
    names,
    file_name,
    object_name,
};

inline constexpr int lowest_level = -1;
inline constexpr int default_level = 2;
inline constexpr int highest_level = 4;

struct options {
    std::string name = "object";
    int level = default_level;
    std::optional<container> origin = {};
    std::set<std::uint32_t> disabled = {}; // the rule numbers that are switched off

    std::optional<std::string> file_name = {};      // in place of the object's name
    std::optional<std::uint32_t> scan_flags = {};   // in place of those for `level`
    std::optional<std::uint64_t> claimed_size = {}; // in place of the true size
    std::size_t view_size = 4096;                   // the most that the head or the tail view shows

    // Fresh memory is mostly zero, which hides code that relies on it. Switch the junk off to measure speed.
    bool junk_in_blocks = true;

    // Calls are counted from 1 over a session's life; 0 fails none. Allocations are alloc, heap_alloc and heap_create.
    std::size_t refuse_allocation = 0;
    bool keep_refusing = false; // every later allocation as well
    std::size_t fail_read = 0;
    std::size_t fail_seek = 0;
    std::set<offer> withheld = {};
};

} // namespace talmiron::stand_in

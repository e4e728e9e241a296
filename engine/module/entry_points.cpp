// Everything that the module exports, bar the tables of the automatic rules.
#include "talmiron.h"

#include "engine/host/queries.h"
#include "engine/keywords/engine.h"
#include "engine/scan/driver.h"

namespace talmiron {
namespace {

// The layouts that hosts on the 32-bit target were built against.
constexpr bool narrow = sizeof(void*) == 4;
// A field added, resized or moved fails the build here instead of misleading a host at run time.
// Sizes that differ between the targets come from pointers and their alignment: the three function
// pointers of module_operations take 12 bytes or 24.
static_assert(sizeof(module_info) == (narrow ? 140 : 152));
static_assert(offsetof(module_info, requirements) == 64);
static_assert(sizeof(module_requirement) == 52);
static_assert(sizeof(module_operations) == (narrow ? 12 : 24));
static_assert(sizeof(url_report_block) == (narrow ? 16 : 24));
static_assert(sizeof(url_report_entry) == (narrow ? 20 : 32));

#define ALL_ONES                                                                                                       \
    { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }

// The module info carries a pointer to this array and no count, so the entry with the empty name
// marks its end. New requirements go before it.
constexpr module_requirement requirements[] = {
    {"PELDO", {8, 1, 3}, ALL_ONES},   {"BRUNEK", {8, 1, 19}, ALL_ONES}, {"SOLTIV", {8, 2, 4}, ALL_ONES},
    {"GARNUF", {8, 1, 16}, ALL_ONES}, {"", {0, 0, 0}, ALL_ONES},
};

// The release trailer repeats the name, version and date.
constinit module_info info = {
    .module_name = "TALMIRON",
    .version = {8, 1, 3, 51},
    .build_year = 2010,
    .build_month = 12,
    .build_day = 20,
    .build_hour = 10,
    .build_minute = 58,
    .build_second = 19,
    .reserved_byte = 0,
    .reserved_ones = ALL_ONES,
    .requirements = nullptr,
    .display_name = "Talmiron module",
    .reserved = {},
};

// The engine leaves as an untyped pointer, which comes back through htmlanalyse2 and htmldeinit.
// The code is written on success too, so error must point at valid memory.
void* htmlinit(host_handle* host, std::uint32_t ctx, std::uint32_t* error) {
    error_code code = TALMIRON_OK;
    h3_engine* engine = h3init(host, ctx, code);
    *error = code;
    return engine;
}

// A null handle reaches h3terminate as a null engine. Otherwise the handle receives whatever value
// the engine variable holds after that call. The same code goes out twice, through error and as
// the return value.
std::int32_t htmldeinit(void** handle, std::uint32_t* error) {
    auto* engine = handle ? static_cast<h3_engine*>(*handle) : nullptr;
    const error_code code = h3terminate(engine);
    if (handle)
        *handle = engine;
    *error = code;
    return static_cast<std::int32_t>(code);
}

// The return value is 0 whatever happens: failures show in status, findings in scan_result and
// detection_name. The host must set status before the call, since analyse_html2 reads it and
// judges nothing unless it is TALMIRON_OK.
std::int32_t htmlanalyse2(host_handle* host, std::uint32_t ctx, void* engine, const char* object_name,
                          std::uint64_t object_size, std::uint32_t scan_flags, std::uint32_t* scan_result,
                          std::uint32_t* status, char* detection_name) {
    // A view must not be built from a null character pointer, so a missing name becomes an empty
    // view.
    const scan_request request{object_name ? object_name : string_view{}, object_size, scan_flags};
    *scan_result =
        analyse_html2(link_host(host, ctx), static_cast<const h3_engine*>(engine), request, *status, detection_name);
    return 0;
}

// Initialised by position, so the order has to follow the members of module_operations.
constexpr module_operations operations = {htmlinit, htmldeinit, htmlanalyse2};

} // namespace
} // namespace talmiron

const uint32_t _lib_version = 1;

uint32_t module_get_abi_version() {
    return 1;
}

const module_info* module_get_info() {
    // The pointer starts out null and is filled in before the address is given out, which is why
    // info cannot be constant. Repeated calls store the same value.
    talmiron::info.requirements = talmiron::requirements;
    return &talmiron::info;
}

const module_operations* module_get_api() {
    return &talmiron::operations;
}

// With a ctx of 0 the host pointer is dropped and link_host gets null, whereas htmlanalyse2 passes
// its host on unchanged. The same holds for return_base_filename.
uint64_t get_container_size(host_handle* host, uint32_t ctx) {
    return talmiron::get_container_size(talmiron::link_host(ctx != 0 ? host : nullptr, ctx));
}

const char* return_base_filename(host_handle* host, uint32_t ctx) {
    return talmiron::return_base_filename(talmiron::link_host(ctx != 0 ? host : nullptr, ctx));
}

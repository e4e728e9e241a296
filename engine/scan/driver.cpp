#include "engine/scan/driver.h"

#include "engine/scan/file_type.h"
#include "engine/scan/quick_check.h"
#include "engine/scan/reading.h"
#include "engine/scan/verdict.h"
#include "html/analysis/pipeline.h"
#include "html/document/parser.h"
#include "html/text/encoded_script.h"
#include "html/text/file_names.h"
#include "html/text/normalisers.h"

namespace talmiron {
namespace {

// What begins like an executable counts as a page or a script only when its first bytes show it.
constexpr std::uint32_t executable_probe_size = 512;

std::int8_t heuristic_level(std::uint32_t scan_flags) {
    constexpr std::pair<scan_flag, std::int8_t> levels[] = {
        {SCAN_LEVEL_MINUS_1, -1}, {SCAN_LEVEL_0, 0}, {SCAN_LEVEL_1, 1}, {SCAN_LEVEL_3, 3}, {SCAN_LEVEL_4, 4},
    };
    for (const auto& [flag, level] : levels)
        if (scan_flags & flag)
            return level;
    return 2;
}

// A name that could not be examined counts as a script's, so that the object is not let off.
bool has_script_name(host_link& host, const scan_request& request) {
    if (request.scan_flags & SCAN_WIDE_NAME)
        return unicode_script_ending_attached(host, request.object_name) != 0;
    return script_ending_attached(request.object_name);
}

// 0 for an object that is not worth parsing.
std::uint32_t choose_parse_flags(content_guess guess, host_link& host, const scan_request& request) {
    if (guess == content_guess::script)
        return parse_as_script;
    if (guess == content_guess::html_at_start)
        return parse_found_html;
    return (guess == content_guess::html ? parse_found_html : 0U) |
           (has_script_name(host, request) ? parse_as_script : 0U);
}

// Null for an object that is no web content, and on failure.
html_tree* read_document(const h3_engine& engine, const scan_request& request, sm_pool& pool) {
    host_link& host = *pool.host;
    void* object = get_object_info_handle(host);
    if (!object) {
        host.status = TALMIRON_HOST_FAULT;
        return nullptr;
    }
    const string_view head_view = get_view(host, object, HOST_VIEW_HEAD);
    const file_type_code type = h3_filetype(host, head_view);
    const text_buffer buffer =
        read_beginning(pool, object, get_scanbuffer_size(host, object, head_view, request.object_size));
    if (!present(buffer) || (type != file_type_code::unrecognised && type != file_type_code::odd_executable))
        return nullptr;

    text_buffer text = buffer;
    htmlh_ms_dot_encode(text);
    detecting_normalizer(text);

    text_buffer probe = buffer;
    if (type == file_type_code::odd_executable) {
        probe = read_beginning(pool, object, executable_probe_size);
        if (!present(probe))
            return nullptr;
        h3_replace_zero_bytes(probe);
    }
    const std::uint32_t parse_flags = choose_parse_flags(h3_quick_html_check(probe, engine), host, request);
    return parse_flags != 0 ? htmlh_create_tree(engine, text, buffer.size, parse_flags, pool) : nullptr;
}

verdict_flags judge(const scan& s, const scan_request& request) {
    s.doc.object_name = request.object_name;
    s.doc.object_size = request.object_size;
    s.doc.heuristic_level = heuristic_level(request.scan_flags);
    s.doc.points = htmlh_analyze_tree(s);
    return h3_set_generic_flags(s.doc);
}

} // namespace

std::uint32_t analyse_html2(host_link host, const h3_engine* engine, const scan_request& request, std::uint32_t& status,
                            char* detection_name) {
    if (!engine || !host.has_services() || !host.has_objects() || !host.has_object_info()) {
        status = TALMIRON_HOST_FAULT;
        return 0;
    }

    sm_pool pool{&host};
    html_tree* doc = sminit(pool) != 0 ? read_document(*engine, request, pool) : nullptr;
    // A status word that came in set stops the scan, like a document that could not be built.
    const verdict_flags verdict = doc && status == TALMIRON_OK ? judge({host, *engine, pool, *doc}, request) : 0;
    smdone(pool);

    if (host.status != TALMIRON_OK)
        status = host.status;
    return name_verdict(verdict, *engine, detection_name);
}

} // namespace talmiron

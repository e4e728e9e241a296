// The findings of one document, in the order in which the rules made them. Hits come from the scan's pool.
#pragma once

#include "html/document/scan.h"

namespace talmiron {

// Named after the detections that they lead to.
enum class detection : std::uint8_t {
    unnamed = 1,
    embedded_object = 2,
    escaped_payload = 3,
    attack_code = 4,
    hostile_call = 5,
    packed_script = 6,
    escaped_block = 7,
    tamperer = 8,
    anomalous_a = 9,
    abnormal_b = 10,
    intruder = 11,
    file_writer = 12,
    scripted_downloader = 13,
    packed_page = 14,
    attack_page = 15,
    suspect_redirect = 16,
    injected = 17,
    deceptive_link = 18,
    pdf_script = 19,
    flash_script = 20,
    shape_match = 21,
    anomalous_c = 22,
    exploit_kit = 23,
    pdf_script_chain = 24,
    scrambled_script = 25,
};

struct html_hit {
    std::uint32_t hit_id;
    detection detection_class;
    bool is_detection; // else only its points count
    std::uint8_t points;
    html_hit* next;
};

// Enough, on its own, to make a document suspicious.
inline constexpr std::uint8_t full_points = 100;

inline auto hits(const html_tree& doc) {
    return linked<const html_hit, &html_hit::next>{doc.hit_list};
}

// Adds nothing when the host switches the id off, when it is listed already, or when the pool fails.
void html_add_hit_with_points(const scan& s, std::uint32_t hit_id, detection detection_class, bool is_detection,
                              std::uint8_t points);
void html_add_hit(const scan& s, std::uint32_t hit_id, detection detection_class, bool is_detection);

bool html_has_hit(const html_tree& doc, std::uint32_t hit_id);
std::uint32_t html_report_points(const html_tree& doc);
// The class of the first detection hit.
detection html_report_gen_detection(const html_tree& doc);

} // namespace talmiron

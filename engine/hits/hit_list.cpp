/*
 * Keeps a document's hits in a singly linked list that grows at the tail, so walking it from the
 * head meets them in the order they were added.
 */
#include "engine/hits/hit_list.h"

#include "engine/host/queries.h"

namespace talmiron {

void html_add_hit_with_points(const scan& s, std::uint32_t hit_id, detection detection_class, bool is_detection,
                              std::uint8_t points) {
    if (sigdb_locked(s.host, hit_id))
        return;
    // `end` is the address of a link, so an empty list needs no case of its own, and a null from
    // `make` just leaves the tail null.
    html_hit** end = &s.doc.hit_list;
    for (; *end; end = &(*end)->next)
        if ((*end)->hit_id == hit_id)
            return;
    *end = make(s.pool, html_hit{hit_id, detection_class, is_detection, points, nullptr});
}

void html_add_hit(const scan& s, std::uint32_t hit_id, detection detection_class, bool is_detection) {
    html_add_hit_with_points(s, hit_id, detection_class, is_detection, full_points);
}

bool html_has_hit(const html_tree& doc, std::uint32_t hit_id) {
    return std::ranges::any_of(hits(doc), [&](const html_hit& hit) { return hit.hit_id == hit_id; });
}

// The sum has no ceiling: two hits of full_points make 200.
std::uint32_t html_report_points(const html_tree& doc) {
    std::uint32_t points = 0;
    for (const html_hit& hit : hits(doc))
        points += hit.points;
    return points;
}

detection html_report_gen_detection(const html_tree& doc) {
    for (const html_hit& hit : hits(doc))
        if (hit.is_detection)
            return hit.detection_class;
    return detection::unnamed;
}

} // namespace talmiron

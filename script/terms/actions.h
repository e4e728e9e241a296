// What a rule does when it holds: it adds one hit or sets one bit.
#pragma once

#include "engine/hits/hit_list.h"

namespace talmiron {

// The document's first detection hit names the verdict, so the order of rules is behaviour.
inline void add_detection(const scan& s, std::uint32_t hit_id, detection detection_class) {
    html_add_hit(s, hit_id, detection_class, true);
}

// Counts towards the score, and names nothing.
inline void add_evidence(const scan& s, std::uint32_t hit_id, detection detection_class,
                         std::uint8_t points = full_points) {
    html_add_hit_with_points(s, hit_id, detection_class, false, points);
}

// Only for later rules to test.
inline void add_marker(const scan& s, std::uint32_t hit_id, detection detection_class = detection::unnamed) {
    add_evidence(s, hit_id, detection_class, 0);
}

// The score gives a flag its weight, and the verdict may give it a name.
inline void set_flag(const scan& s, std::size_t word, std::uint32_t mask) {
    s.doc.heuristic_flags[word] |= mask;
}

// Any such bit voids the document's points and flags. Its detection hits still count.
inline void whitelist(const scan& s, std::size_t word, std::uint32_t mask) {
    s.doc.whitelist_flags[word] |= mask;
}

} // namespace talmiron

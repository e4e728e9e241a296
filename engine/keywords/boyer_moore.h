// Boyer-Moore searching with the good-suffix and bad-character rules. Tables belong to whoever made them.
#pragma once

#include <array>

#include "engine/base/text.h"
#include "engine/host/host_link.h"

namespace talmiron {

// So that every shift fits a byte.
inline constexpr std::size_t longest_bm_pattern = 255;

using bm_shifts = std::array<std::uint8_t, 256>;

struct bm_tables {
    bm_shifts good_suffix; // by position in the pattern
    bm_shifts bad_char;    // by byte value
};

void html_bm_preBmGs(string_view pattern, bm_shifts& good_suffix);
void html_bm_preBmBc(string_view pattern, bm_shifts& bad_char);

// The first occurrence, byte for byte.
position html_bm_BM2(string_view pattern, string_view text, const bm_tables& tables);
// The same for a lower-case pattern, which the text's capitals match too.
position html_bm_BM(string_view pattern, string_view text, const bm_tables& tables);

constexpr char html_bm_tolower(char c) {
    return to_lower(c);
}

constexpr int html_bm_max(int a, int b) {
    return std::max(a, b);
}

// Tables on a host heap, or null.
const bm_tables* search_bm_ci_e_init(const services_table& services, void* heap, string_view pattern);
void search_bm_ci_e_init_tmp(bm_tables& tables, string_view pattern);
// What search_bm_ci_e answers for an absent text or a pattern too long for its tables: -2, one below not_found.
inline constexpr position bm_refused = not_found - 1;

// As html_bm_BM2, but refuses an absent text and an overlong pattern.
position search_bm_ci_e(string_view text, const bm_tables& tables, string_view pattern);

} // namespace talmiron

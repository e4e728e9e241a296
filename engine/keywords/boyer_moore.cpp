#include "engine/keywords/boyer_moore.h"

#include <memory>

namespace talmiron {
namespace {

// How many bytes that end at `end` also end the pattern.
std::size_t suffix_length(string_view pattern, std::size_t end) {
    std::size_t length = 0;
    while (length <= end && pattern[end - length] == pattern[pattern.size() - 1 - length])
        ++length;
    return length;
}

// `skip` moves a start on to the next one that is worth a comparison, or to not_found.
template <class Fold, class Skip>
position search(string_view pattern, string_view text, const bm_tables& tables, Fold fold, Skip skip) {
    if (pattern.empty())
        return 0;
    if (pattern.size() > text.size())
        return not_found;
    const std::size_t last = pattern.size() - 1;
    for (position start = skip(0); start <= text.size() - pattern.size();) {
        std::size_t matched = 0;
        char c = fold(text[start + last]);
        while (c == pattern[last - matched]) {
            if (matched++ == last)
                return start;
            c = fold(text[start + last - matched]);
        }
        const int shift =
            html_bm_max(tables.good_suffix[last - matched], tables.bad_char[byte_value(c)] - static_cast<int>(matched));
        start = skip(start + static_cast<std::size_t>(shift));
    }
    return not_found;
}

} // namespace

void html_bm_preBmGs(string_view pattern, bm_shifts& good_suffix) {
    const std::size_t size = pattern.size();
    good_suffix.fill(static_cast<std::uint8_t>(size));
    // Shifts are tried from the largest down, so the smallest one that fits stays.
    for (std::size_t end = 0; end + 1 < size; ++end) {
        const std::size_t length = suffix_length(pattern, end);
        const std::size_t shift = size - 1 - end;
        if (length == end + 1)
            std::fill_n(good_suffix.begin(), shift, static_cast<std::uint8_t>(shift));
        else
            good_suffix[size - 1 - length] = static_cast<std::uint8_t>(shift);
    }
}

void html_bm_preBmBc(string_view pattern, bm_shifts& bad_char) {
    bad_char.fill(static_cast<std::uint8_t>(pattern.size()));
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i)
        bad_char[byte_value(pattern[i])] = static_cast<std::uint8_t>(pattern.size() - 1 - i);
}

position html_bm_BM2(string_view pattern, string_view text, const bm_tables& tables) {
    // The tables alone shift by one byte over a text made for it, and each shift has to wait for the one before.
    return search(
        pattern, text, tables, [](char c) { return c; },
        [&](position start) { return find_likely_start(text, pattern, start); });
}

position html_bm_BM(string_view pattern, string_view text, const bm_tables& tables) {
    return search(pattern, text, tables, html_bm_tolower, [](position start) { return start; });
}

const bm_tables* search_bm_ci_e_init(const services_table& services, void* heap, string_view pattern) {
    void* block = services.heap_alloc(heap, sizeof(bm_tables));
    if (!block)
        return nullptr;
    bm_tables* tables = std::construct_at(static_cast<bm_tables*>(block));
    search_bm_ci_e_init_tmp(*tables, pattern);
    return tables;
}

void search_bm_ci_e_init_tmp(bm_tables& tables, string_view pattern) {
    html_bm_preBmGs(head(pattern, longest_bm_pattern), tables.good_suffix);
    html_bm_preBmBc(head(pattern, longest_bm_pattern), tables.bad_char);
}

position search_bm_ci_e(string_view text, const bm_tables& tables, string_view pattern) {
    return present(text) && pattern.size() <= longest_bm_pattern ? html_bm_BM2(pattern, text, tables) : bm_refused;
}

} // namespace talmiron

#include "engine/keywords/flat_searcher.h"

#include <memory>

namespace talmiron {
namespace {

// Below these lengths the shifts are too short to pay for tables; a needle has to build its own on every call.
constexpr std::size_t shortest_bm_keyword = 6;
constexpr std::size_t shortest_bm_needle = 10;
// Up to this length a text's byte classes cost less than the searches that they save; rules ask for many keywords in
// short texts such as servers, and most of them lack some byte of the text.
constexpr std::size_t longest_classified_text = 256;

bool suits_bm(string_view pattern, std::size_t shortest) {
    return pattern.size() >= shortest && pattern.size() < longest_bm_pattern;
}

string_view confined(string_view text, std::size_t limit) {
    return limit == 0 ? text : head(text, limit);
}

// A search that was refused has found nothing.
position found_or_not(position at) {
    return at == bm_refused ? not_found : at;
}

} // namespace

flex_context* flex_search_init(const host_link& host) {
    void* heap = host.services.heap_create(host.handle, host.ctx, 16384, 4096, 1);
    if (!heap)
        return nullptr;
    void* block = host.services.heap_alloc(heap, sizeof(flex_context));
    if (!block) {
        host.services.heap_destroy(heap);
        return nullptr;
    }
    flex_context* flex = std::construct_at(static_cast<flex_context*>(block));
    flex->flex_heap = heap;
    flex->services = host.services;
    return flex;
}

void flex_search_terminate(flex_context& flex) {
    flex.services.heap_destroy(flex.flex_heap);
}

bool load_flat_keyword(flex_context& flex, const keyword_list_entry& entry) {
    if (!present(entry.stored))
        return true;
    void* copy = flex.services.heap_alloc(flex.flex_heap, static_cast<std::uint32_t>(entry.stored.size() + 1));
    if (!copy)
        return false;
    flat_keyword& keyword = flex.keywords[entry.id];
    keyword.pattern = strnDecryptH3(entry.stored, static_cast<char*>(copy));
    keyword.byte_classes = byte_classes_of(keyword.pattern);
    if (suits_bm(keyword.pattern, shortest_bm_keyword))
        keyword.tables = search_bm_ci_e_init(flex.services, flex.flex_heap, keyword.pattern);
    return true;
}

position flex_search(const flex_context& flex, string_view text, flat_id k, std::size_t limit) {
    const string_view pattern = flex.keywords[k].pattern;
    const bm_tables* tables = flex.keywords[k].tables;
    if (!present(pattern) || text.size() < pattern.size())
        return not_found;
    if (!tables)
        return find(text, pattern);
    return found_or_not(search_bm_ci_e(confined(text, limit), *tables, pattern));
}

position flex_search_ni(string_view text, string_view needle, std::size_t limit) {
    if (!suits_bm(needle, shortest_bm_needle))
        return find(text, needle);
    bm_tables tables;
    search_bm_ci_e_init_tmp(tables, needle);
    return found_or_not(search_bm_ci_e(confined(text, limit), tables, needle));
}

std::uint64_t byte_classes_of(string_view text) {
    std::uint64_t classes = 0;
    for (const char c : text)
        classes |= std::uint64_t{1} << (byte_value(c) % 64);
    return classes;
}

bool strs_multi_strstr(const flex_context& flex, string_view text, flat_ids keywords) {
    const std::uint64_t held = text.size() <= longest_classified_text ? byte_classes_of(text) : ~std::uint64_t{0};
    return std::ranges::any_of(keywords, [&](flat_id k) {
        return (flex.keywords[k].byte_classes & ~held) == 0 && flex_search(flex, text, k) != not_found;
    });
}

} // namespace talmiron

// Keyword sets that point to injected code, and a keyword with a large number after it.
#include "script/rules/groups.h"

#include "html/text/measures.h"
#include "script/terms/terms.h"

namespace talmiron {
namespace {

// Whether the keyword, not as the end of a longer name, is followed by a decimal number above the limit.
bool has_number_above(const scan& s, flat_id k, std::int32_t limit) {
    const string_view text = script_text(s);
    const std::size_t length = flat_text(s.engine, k).size();
    for (position at = find_flat(s, text, k); at != not_found; at = find_flat(s, text, k, at + length)) {
        const bool ends_a_name = at > 0 && (is_lower(text[at - 1]) || text[at - 1] == '_');
        if (!ends_a_name && leading_number(tail(text, at + length)) > limit)
            return true;
    }
    return false;
}

} // namespace

void check_injected_keywords(const scan& s) {
    if (level(s, 2) && has_any(s, {261, 262}) && count(s, 1079) <= 4 && lacks_flat(s, {1856}))
        set_flag(s, 6, 0x20000);

    if (level(s, 2) && has(s, {372}))
        set_flag(s, 8, 0x400000);

    if (level(s, 0) && has(s, {109, 125, 421, 422, 423, 424}) && lacks(s, {836}) && lacks_flat(s, {1817, 2279}))
        add_detection(s, 331, detection::injected);

    if (level(s, 0) && has(s, {455, 1181}) && has_any(s, {78, 109}) && lacks(s, {760, 782, 888, 959, 1023}))
        add_evidence(s, 209, detection::injected);

    if (level(s, 2) && has(s, {456}))
        add_evidence(s, 334, detection::injected);

    if (level(s, 3) && has(s, {323}) && has_number_above(s, 424, 500))
        set_flag(s, 7, 0x2000000);
}

} // namespace talmiron

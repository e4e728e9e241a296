// Rules that look for flat keywords in order, or in the text without its spaces. A walk tries every match of its first
// keyword; cursors keep each of the others to one pass over the text.
#include "script/rules/groups.h"

#include "script/terms/terms.h"

namespace talmiron {
namespace {

// The match of the first cursor that still has one, even if a later cursor's is nearer.
position preferred_match(std::span<flat_cursor> cursors, position start) {
    for (flat_cursor& cursor : cursors)
        if (const position match = cursor.from(start); match != not_found)
            return match;
    return not_found;
}

// From some match of flat keyword 17 on there are 338 and one of five targets, and a "::" lies beyond that target.
bool has_double_colon_beyond_a_target(const scan& s) {
    constexpr std::size_t target_room = 29; // one byte more than the longest target

    const string_view text = script_text(s);
    position at = find_flat(s, text, 17);
    const position last_colons = at == not_found ? not_found : text.rfind("::");
    if (last_colons == not_found)
        return false;

    flat_cursor companion(s, text, 338);
    flat_cursor targets[] = {{s, text, 18}, {s, text, 339}, {s, text, 19}, {s, text, 20}, {s, text, 21}};
    for (; at != not_found && companion.from(at) != not_found; at = find_flat(s, text, 17, at + 1)) {
        const position target = preferred_match(targets, at);
        if (target != not_found && target + target_room <= last_colons)
            return true;
    }
    return false;
}

// From some match of flat keyword 26 on there are 27 and 28, and the first 340 from that 28 on is followed by a byte
// that lies outside 'A' to 0x7F.
bool has_chain_that_ends_a_word(const scan& s) {
    const string_view text = script_text(s);
    flat_cursor companion(s, text, 27);
    flat_cursor middle(s, text, 28);
    flat_cursor end(s, text, 340);
    for (position at = find_flat(s, text, 26); at != not_found && companion.from(at) != not_found;
         at = find_flat(s, text, 26, at + 1)) {
        const position last = end.from(middle.from(at));
        if (last == not_found)
            return false;
        const string_view rest = tail(text, last + flat_text(s.engine, 340).size());
        if (!rest.empty() && !within(byte_value(rest.front()), 'A', 0x7f))
            return true;
    }
    return false;
}

bool has_file_source(const html_object& iframe) {
    return has_source(iframe, scheme::file);
}

void keyword_sets(const scan& s) {
    if (level(s, 2) && has(s, {18, 19, 20, 21, 22, 23}))
        set_flag(s, 3, 0x2);

    if (level(s, 2) && has(s, {24, 25}))
        set_flag(s, 2, 0x40000000);

    if (level(s, 2) && has(s, {27, 28, 29}))
        set_flag(s, 2, 0x20000000);

    if (level(s, 2) && has(s, {10, 31}) && has_any_flat_without_spaces(s, {9, 10, 11, 12}))
        set_flag(s, 2, 0x10000);

    if (level(s, 2) && has(s, {31, 33}))
        set_flag(s, 2, 0x8000000);

    if (level(s, 2) && has(s, {44, 45, 46, 47}))
        set_flag(s, 2, 0x200000);

    if (level(s, 2) && has(s, {48}))
        set_flag(s, 2, 0x800000);

    if (level(s, 2) && has(s, {49}) && some_tag(s, tag::iframe, has_file_source))
        set_flag(s, 2, 0x400000);

    if (level(s, 3) && has(s, {56, 57}))
        set_flag(s, 2, 0x80);

    if (level(s, 2) && has(s, {58, 59, 60, 61, 62}))
        set_flag(s, 1, 0x20000000);

    if (level(s, 2) && has(s, {31, 79}) && lacks(s, {767}) && has_any_flat_without_spaces(s, {16}))
        set_flag(s, 1, 0x4);

    if (level(s, 2) && has(s, {83, 84, 85}))
        set_flag(s, 0, 0x10000000);
}

void flat_keyword_chains(const scan& s) {
    if (level(s, 2) && has(s, {42}) && has_double_colon_beyond_a_target(s))
        set_flag(s, 0, 0x80000);

    if (level(s, 2) && has(s, {18}) && (has_flat_pair(s, 22, 23) || has_flat_pair(s, 24, 25)))
        set_flag(s, 26, 0x80);

    if (node_count(s) > 2 && has(s, {86}) &&
        lacks(s, {471, 472, 478, 481, 482, 495, 497, 532, 554, 557, 571, 573,  576,  578,  579,  580,  642,
                  706, 738, 748, 764, 777, 828, 829, 830, 848, 923, 985, 1016, 1083, 1369, 1370, 1412, 1466}) &&
        count(s, 1409) <= 4 && count(s, 1180) <= 4 && lacks_flat(s, {1954, 2268, 2269, 2364, 2420, 2421}) &&
        has_chain_that_ends_a_word(s))
        set_flag(s, 0, 0x800);

    if (level(s, 2) && has(s, {87}) && has_flat_pair(s, 341, 29))
        set_flag(s, 0, 0x4000);
}

} // namespace

void check_text_walks(const scan& s) {
    keyword_sets(s);
    flat_keyword_chains(s);
}

} // namespace talmiron

/*
 * Measures the shape of decoders by the distances between fragments, either in one snippet's text
 * or in the whole script. The snippet tests chain searches, each starting from the match before,
 * and compare positions only once the last one is found. The script tests follow trails of
 * keywords and then check the bytes between two points. Nothing is kept between calls, so the
 * rules may use the tests in any order.
 */
#include "script_rules/scrambled_script/shapes.h"

namespace talmiron {
namespace {

// Like next_flat, but the match must not continue a word. No later match is tried.
position next_word(const scan& s, string_view text, flat_id k, position previous) {
    // The test for not_found must come first, since it guards the read of the byte before the
    // match.
    const position at = next_flat(s, text, k, previous);
    return at != not_found && !is_lower(text[at - 1]) ? at : not_found;
}

} // namespace

bool opens_with_spaced_call(const scan& s, string_view text) {
    // Only a call that starts in the first 20 bytes counts, so the search goes no further.
    const position call = find_flat(s, head(text, 19 + flat_text(s.engine, 1419).size()), 1419);
    if (!within(call, 1, 19) || text[call - 1] != '(')
        return false;
    const position argument = next_word(s, text, 1468, call);
    const position middle = next_flat(s, text, 1466, argument);
    const position last = next_word(s, text, 1467, next_word(s, text, 1424, middle));
    // With the call at 5, the argument at 20, the middle at 150 and the last at 200, the gaps are
    // 15, 130 and 50, and all three pass.
    return last != not_found && argument - call <= 19 && middle - argument >= 101 && last - middle <= 99;
}

// Only the first 380 counts: one at byte 300 rejects the snippet, even if a full chain follows
// later.
bool has_late_chain(const scan& s, string_view text) {
    const position first = find_flat(s, text, 380);
    if (first <= 800)
        return false;
    const position middle = next_flat(s, text, 1466, first);
    const position last = next_flat(s, text, 41, next_flat(s, text, 1424, middle));
    return last != not_found && last - first <= 139;
}

bool has_huge_numeric_block(const scan& s, string_view text) {
    const position start = find_flat(s, text, 1421);
    return start != not_found && end_of_numeric_data(text, start + flat_text(s.engine, 1421).size()) - start > 60000;
}

// The first block of more than 5,000 bytes settles the answer. Two uses of 1419 must follow it
// before the next 1467; a block that runs to the end of the text leaves no room for them.
bool has_numeric_block_and_decoder(const scan& s, string_view text) {
    const std::size_t opener_length = flat_text(s.engine, 1421).size();
    for (position start = find_flat(s, text, 1421); start != not_found;) {
        const position end = end_of_numeric_data(text, start + opener_length);
        if (end == text.size())
            return false;
        if (end - start > 5000) {
            const position last = find_flat(s, text, 1467, end);
            return last != not_found && next_flat(s, text, 1419, find_flat(s, text, 1419, end)) < last;
        }
        // A match that lies inside this block would only measure a shorter part of it.
        start = find_flat(s, text, 1421, end - opener_length + 1);
    }
    return false;
}

bool has_long_quoted_argument(const scan& s) {
    constexpr std::size_t shortest = 10001;
    const trail first = first_of(s, 323);
    const trail second = first.then(323);
    const trail third = second.then(323);
    // The distance is tested before the slice is taken, so a third 323 is known to exist.
    return precedes(first.then(1416), second) && apart(third, third.here().then_command(132), shortest) &&
           !contains(slice(script_text(s), third.at - 1, third.at + shortest), "\")");
}

// Tries each candidate in turn; one without a bracket before it, or with 1302 too far away, is
// skipped and does not end the search.
bool has_wrapped_decoder(const scan& s) {
    static constexpr tree_id long_form[] = {643, 128, 125};
    static constexpr tree_id short_forms[][2] = {{128, 125}, {125, 128}, {128, 78}};
    sequence_cursor forms[] = {{50, long_form}, {30, short_forms[0]}, {30, short_forms[1]}, {30, short_forms[2]}};

    for (trail start = follow(s); (start = start.then_within(8, {1301, 1045}));) {
        if (script_text(s)[start.at - 1] != '(')
            continue;
        const trail end = start.then(1302);
        if (!apart(start, end, 0, 1499))
            continue;
        const auto form_inside = [&](sequence_cursor& form) { return precedes(form.after(start), end); };
        const auto keyword_inside = [&](tree_id id) { return precedes(start.then(id), end); };
        if (std::ranges::any_of(forms, form_inside) || std::ranges::all_of(tree_ids{128, 2, 78}, keyword_inside))
            return true;
    }
    return false;
}

// With 11 uses of each keyword, 22 plus signs are enough and 21 are not.
bool has_surplus_of_plus_signs(const scan& s) {
    const trail start = first_of(s, 109).here().then(1181);
    if (!start)
        return false;
    const std::size_t first_uses = strs_count_in_list(start.found, 1181, start.at);
    const std::size_t second_uses = 1 + std::size_t{strs_count_in_list(start.found, 2, start.next)};
    return first_uses > 10 && second_uses > 10 && 1 + count_bytes(script_text(s), "+") > first_uses + second_uses;
}

// A later form is tried only if the earlier ones are missing. The first form found decides, even
// if its stretch then fails.
bool has_loop_before_split_strings(const scan& s) {
    trail loop = sequence(s, 600, {1045, 1045, 1298, 1298, 1045, 124, 132, 122, 410, 1298});
    if (!loop)
        loop = sequence(s, 600, {1045, 1298, 1053, 1045, 1045, 1298, 124, 132, 122, 133, 1298});
    if (!loop)
        loop = sequence(s, 600, {1045, 1045, 1298, 1298, 78, 1045, 1045, 1298, 132, 122, 133, 1298});
    const trail end = loop.then(1263);
    const string_view between = slice(script_text(s), loop.at, end.at);
    return apart(loop, end, 1001, 2999) && count_bytes(between, "+") > 100 && count_bytes(between, "'\"") > 100;
}

} // namespace talmiron

/*
 * Measures script and attribute text: where a pattern of equal bytes first fits, how long runs of
 * escapes or hex digits get, how names are made up, and what numbers say. The functions keep no
 * state between calls and mostly read a view; h3wcslower and is_pix_or_percent write to the
 * caller's buffer. Both pattern detectors go through first_window, which rules out starts a word
 * at a time before window_pattern::fits decides.
 */
#include "html/text/measures.h"

#include "engine/base/words.h"

#include <array>
#include <limits>

namespace talmiron {
namespace {

// The length of the run that begins the text.
template <class Test>
std::size_t leading_run(string_view text, Test belongs) {
    return static_cast<std::size_t>(std::ranges::find_if_not(text, belongs) - text.begin());
}

struct window_pattern {
    // One bit for each byte.
    static constexpr std::size_t max_size = 32;

    std::uint32_t bits = 0;
    std::size_t size = 0;
    bool letters_may_repeat = false;

    // The highest used bit stands for offset 0 and the lowest for the last byte. With size 4 and
    // bits 1010, offset 2 must equal the first byte while 1 and 3 must differ, so "abac" fits. A
    // size of at most 32 keeps the shift in range.
    bool must_equal(std::size_t offset) const { return (bits >> (size - 1 - offset) & 1) != 0; }

    bool fits(const char* window) const {
        const bool may_repeat = letters_may_repeat && is_lower(window[0]);
        for (std::size_t offset = 1; offset < size; ++offset) {
            const bool equal = window[offset] == window[0];
            // An offset whose bit is clear must differ from the first byte, unless that byte is a
            // lower-case letter and letters may repeat.
            if (must_equal(offset) ? !equal : equal && !may_repeat)
                return false;
        }
        return true;
    }
};

// A few offsets that must equal the first byte: enough to rule out nearly every start in ordinary text. A pattern that
// has fewer leaves some at 0, which rules out nothing.
std::array<std::size_t, 4> probes_of(const window_pattern& pattern) {
    std::array<std::size_t, 4> probes{};
    std::size_t count = 0;
    // With more than four such offsets the later ones overwrite the earlier: offsets 1 to 6 leave
    // 5, 6, 3 and 4. Any choice is correct, since fits checks them all.
    for (std::size_t offset = 1; offset < pattern.size; ++offset)
        if (pattern.must_equal(offset))
            probes[count++ % probes.size()] = offset;
    return probes;
}

position first_window(string_view text, const window_pattern& pattern) {
    if (pattern.size > window_pattern::max_size || text.size() < pattern.size + 2)
        return not_found;

    // One past the last start tried, which leaves two bytes of text after the last window: with 10
    // bytes and a window of 4, the starts are 0 to 4. The size check above keeps this from
    // wrapping.
    const position end = text.size() - pattern.size - 1;
    const auto probes = probes_of(pattern);
    // Tests eight starts at once. A byte of the combined differences is zero only where the start
    // equals the bytes at all the probes.
    const auto word_has_candidate = [&](const char* at) {
        const auto difference = [&](std::size_t probe) { return load_word(at) ^ load_word(at + probes[probe]); };
        return has_zero_byte(difference(0) | difference(1) | difference(2) | difference(3));
    };

    for (position at = 0; at < end;) {
        // A full word of starts must remain, which also keeps the loads at the probes inside the
        // text.
        while (at + word_size <= end && !word_has_candidate(text.data() + at))
            at += word_size;
        for (const position stop = std::min(at + word_size, end); at < stop; ++at)
            if (pattern.fits(text.data() + at))
                return at;
    }
    return not_found;
}

constexpr string_view unicode_escape_start = "%u";
constexpr std::size_t unicode_escape_size = 6;

bool is_unicode_escape(string_view text, position at) {
    // The strict comparison wants a byte after the escape, so "%u0041" alone does not count, but
    // "%u0041;" does.
    return at + unicode_escape_size < text.size() && starts_with(tail(text, at), unicode_escape_start) &&
           std::ranges::all_of(slice(text, at + unicode_escape_start.size(), at + unicode_escape_size), is_hex_digit);
}

// A literal is over the limit with more digits than `count`, or with that many and a first one above `first_digit`.
struct digit_limit {
    std::size_t count = 0;
    char first_digit = '9';

    bool exceeded_by(string_view digits) const {
        return digits.size() > count || (digits.size() == count && digits.front() > first_digit);
    }
};

// By kind, from 1.
constexpr std::array<digit_limit, 6> decimal_limits = {{{23, '8'}, {9}, {8}, {8}, {9}, {9}}};
constexpr std::array<digit_limit, 6> hex_limits = {{{7, '2'}, {6, '4'}, {6, '3'}, {5, '5'}, {7, '2'}, {7, '2'}}};

} // namespace

position h3_detect_pattern(string_view text, std::uint32_t equality_pattern, std::size_t window) {
    return first_window(text, {.bits = equality_pattern, .size = window, .letters_may_repeat = false});
}

position h3_detect_pattern_normalized(string_view text, std::uint32_t equality_pattern, std::size_t window) {
    return first_window(text, {.bits = equality_pattern, .size = window, .letters_may_repeat = true});
}

std::size_t html_unicode_data_block(string_view text) {
    std::size_t longest = 0;
    // After a run, `at` is where no whole escape starts, so searching from the next byte misses
    // none.
    for (position at = find(text, unicode_escape_start); at != not_found;
         at = find(text, unicode_escape_start, at + 1)) {
        std::size_t run = 0;
        for (; is_unicode_escape(text, at); at += unicode_escape_size)
            ++run;
        longest = std::max(longest, run);
    }
    return longest;
}

// A run that beats the longest so far must cover the byte that far ahead, so most bytes are never looked at.
std::size_t str_find_asciihex(string_view text) {
    std::size_t longest = 0;
    for (position probe = 0; probe < text.size(); probe += longest + 1) {
        if (!is_lower_hex_digit(text[probe]))
            continue;
        position start = probe;
        while (start > 0 && is_lower_hex_digit(text[start - 1]))
            --start;
        // Leaves the probe just past the run, so the loop's step lands on the byte that a longer
        // run must cover. In "ab-cdef" the first run gives 2 and moves the probe from 2 to 5, from
        // where the walk back finds the start at 3 and a length of 4.
        probe += leading_run(tail(text, probe), is_lower_hex_digit);
        longest = std::max(longest, probe - start);
    }
    return longest;
}

std::size_t h3_var_entropy(string_view name) {
    std::size_t changes = 0;
    char last = '\0';
    for (const char c : name) {
        // Other bytes are passed over without ending a stretch, so "a1_2b" has two changes.
        if (!is_digit(c) && !is_lower(c))
            continue;
        if (last != '\0' && is_digit(c) != is_digit(last))
            ++changes;
        last = c;
    }
    return changes;
}

// The whole name must come from a single set: "l1il" does, while "z2s" mixes two and does not.
bool h3_var_or_func_is_unmaintable(string_view name) {
    static constexpr std::array<string_view, 6> look_alikes = {"uvw", "gq9", "z2", "s5", "il17j", "o08"};
    return name.size() >= 3 &&
           std::ranges::any_of(look_alikes, [&](string_view set) { return name.find_first_not_of(set) == not_found; });
}

bool htmlh_is_ip(string_view text) {
    for (int dots = 0; dots < 3; ++dots) {
        const std::size_t digits = leading_run(text, is_digit);
        if (digits == 0 || byte_at(text, digits) != '.')
            return false;
        text = tail(text, digits + 1);
    }
    return is_digit(byte_at(text, 0));
}

std::size_t htmlh_count_numbers(string_view text) {
    return static_cast<std::size_t>(std::ranges::count_if(text, is_digit));
}

std::int32_t leading_number(string_view text) {
    text = tail(text, leading_run(text, [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }));
    const bool negative = starts_with(text, "-");
    if (negative || starts_with(text, "+"))
        text = tail(text, 1);

    // The negative limit is one larger, so that the lowest 32-bit value can be reached. Clamping
    // at each digit keeps the 64-bit product from overflowing, however long the run.
    const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
    std::int64_t magnitude = 0;
    for (const char digit : head(text, leading_run(text, is_digit)))
        magnitude = std::min(magnitude * 10 + (digit - '0'), limit);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

number_form htmlh_is_number(string_view text) {
    if (!present(text) || !std::ranges::all_of(text, [](char c) { return is_digit(c) || c == '%'; }))
        return number_form::none;
    return contains(text, "%") ? number_form::percentage : number_form::plain;
}

number_form is_pix_or_percent(text_buffer& text, std::int32_t* value) {
    const std::size_t digits = leading_run(text, is_digit);
    const string_view unit = tail(text, digits);
    if (!present(text) || !(unit.empty() || unit == "%"))
        return number_form::none;

    // Only a caller that asks for the value has its text cut, so "50%" gives 50 and becomes "50".
    // Without a '%' the NUL goes at the old end, which must be writable.
    if (value != nullptr) {
        *value = leading_number(text);
        text.size = digits;
        text.data[digits] = '\0';
    }
    return unit.empty() ? number_form::plain : number_form::percentage;
}

bool number_over_limit(string_view literal, std::uint32_t kind) {
    if (!within(kind, 1, decimal_limits.size()))
        return false;
    if (!starts_with(literal, "0x"))
        return decimal_limits[kind - 1].exceeded_by(head(literal, leading_run(literal, is_digit)));
    // Capitals end the count. For kind 2, "0x5fffff" is over, with six digits and a first one
    // above '4', while "0x4fffff" is not.
    const string_view digits = tail(literal, 2);
    return hex_limits[kind - 1].exceeded_by(head(digits, leading_run(digits, is_lower_hex_digit)));
}

void h3wcslower(text_buffer& text) {
    std::ranges::transform(string_view(text), text.data, to_lower);
}

std::size_t count_str_in_buf(string_view text, string_view needle) {
    if (needle.empty())
        return 0;
    std::size_t count = 0;
    // Stepping by one byte counts overlapping matches, so "aa" is found twice in "aaa".
    for (position at = find(text, needle); at != not_found; at = find(text, needle, at + 1))
        ++count;
    return count;
}

position strsizestr(string_view text, string_view needle, position last_start) {
    // Cuts the text so that a match can start no later than last_start. Taking the minimum first
    // keeps the sum from wrapping when last_start is huge. A NUL before the match hides it.
    const position at = find(head(text, std::min(last_start, text.size()) + needle.size()), needle);
    return at != not_found && head(text, at).find('\0') == not_found ? at : not_found;
}

bool fstrcmp(string_view a, string_view b, std::size_t count) {
    return present(a) && present(b) && head(a, count) == head(b, count);
}

std::optional<parameter_bounds> htmlh_return_param_pos(string_view text) {
    // Without a '(' the search starts past the end and finds nothing.
    const position opening = text.find_first_of("\"'", text.find('('));
    if (opening == not_found)
        return std::nullopt;
    const position closing = text.find(text[opening], opening + 1);
    if (closing == not_found)
        return std::nullopt;
    // Both bounds are inclusive: f("ab") gives 3 and 4. An empty literal gives a last position one
    // below the first.
    return parameter_bounds{opening + 1, closing - 1};
}

} // namespace talmiron

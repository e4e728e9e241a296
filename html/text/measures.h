// Small measures, tests and bounded searches over texts that the caller owns. None takes memory, and an absent text
// answers 0, false or not_found.
#pragma once

#include "engine/base/text.h"

#include <optional>

namespace talmiron {

// The start of the first window of `window` bytes (at most 32) that repeats its first byte as `equality_pattern` says:
// bit window-1-k is set when byte k must equal the first, and clear when it must differ. No window takes in the last
// two bytes of the text.
position h3_detect_pattern(string_view text, std::uint32_t equality_pattern, std::size_t window);

// The same for a text that has lost its capitals: when the first byte is a letter, a byte that must differ may equal
// it.
position h3_detect_pattern_normalized(string_view text, std::uint32_t equality_pattern, std::size_t window);

// The most "%uXXXX" escapes that stand back to back. One that ends the text does not count.
std::size_t html_unicode_data_block(string_view text);

// The length of the longest run of lower-case hex digits.
std::size_t str_find_asciihex(string_view text);

// How often a name changes between lower-case letters and digits; other bytes are passed over.
std::size_t h3_var_entropy(string_view name);

// A name of three or more bytes that all look alike, such as "l1il".
bool h3_var_or_func_is_unmaintable(string_view name);

// The text begins with four groups of digits joined by dots, whatever their values.
bool htmlh_is_ip(string_view text);

// The number of digits.
std::size_t htmlh_count_numbers(string_view text);

// What atol reads (white space, a sign, digits), saturating at 32 bits on every target. It looks at one byte more than
// it consumes.
std::int32_t leading_number(string_view text);

enum class number_form : std::uint8_t { none, plain, percentage };

// Accepts digits and '%' in any order. An empty text is a plain number.
number_form htmlh_is_number(string_view text);

// Accepts digits with at most a final '%'. When `value` is not null it receives the number, and the '%' is cut off.
number_form is_pix_or_percent(text_buffer& text, std::int32_t* value);

// The decimal or "0x" literal that begins the text has more digits than its kind, 1 to 6, allows.
bool number_over_limit(string_view literal, std::uint32_t kind);

// Lowers the capitals in place.
void h3wcslower(text_buffer& text);

// Overlapping occurrences count. An empty needle has none.
std::size_t count_str_in_buf(string_view text, string_view needle);

// The first occurrence, if it starts at or before `last_start`. A NUL ends the search, so the text may be raw bytes.
position strsizestr(string_view text, string_view needle, position last_start);

inline position lstrstr(string_view text, position last_start, string_view needle) {
    return strsizestr(text, needle, last_start);
}

// Both texts are present and agree in their first `count` bytes.
bool fstrcmp(string_view a, string_view b, std::size_t count);

// The first and the last byte between a pair of quotes; `close` is `open` - 1 when there is none between them.
struct parameter_bounds {
    position open = 0;
    position close = 0;
};

// The first quoted text after the first '('. Escapes are not recognised.
std::optional<parameter_bounds> htmlh_return_param_pos(string_view text);

} // namespace talmiron

// Undoes the ways in which pages hide script and links: escapes, character references, comment blocks, split string
// literals and a one-byte shift. Each decoder rewrites the caller's buffer in place, shrinks its size and writes a NUL
// at the new end. What a call has decoded it does not look at again, so "%2541" takes two calls. A null buffer is left
// alone.
#pragma once

#include "engine/base/text.h"
#include "html/text/place_set.h"

#include <optional>

namespace talmiron {

// The value of a hex digit of either case, and 0 for any other byte.
std::uint8_t one_hex_to_unsigned_char(char digit);

struct hex_pair {
    char value;
    std::uint8_t error; // 0; 1 when the high byte is no hex digit, else 2 when the low one is none, and the value 0
};

hex_pair hex_pair_to_char(char high, char low);

// Unchecked, and right for digits and capitals only. Bytes are read as unsigned.
char htmlh_decode_asciihex2char(char high, char low);

constexpr std::uint32_t htmlh_decode_jshex(std::uint32_t value) {
    return value;
}

// Decodes '%' with one or two hex digits, and answers whether there was any. "%00" leaves a NUL inside the text, which
// the caller must drop with a normaliser before it hands the text on. The bytes freed at the end become NULs.
bool htmlh_decode_url(text_buffer& text);

// Where a decoded byte is none of these, no escape can begin at it or just before it: that needs a '%' or a hex digit
// there, or two neighbours that meet because a normaliser drops the byte. Spaces that fold together leave one between.
constexpr bool may_begin_an_escape(char decoded) {
    return decoded == '%' || is_hex_digit(decoded) || decoded == '\0' || decoded == '\r';
}

// The same, noting where it put each decoded byte that may begin an escape.
bool decode_url_noting(text_buffer& text, place_set& decoded);

// The same for a text in which an escape can start only at or just before the places `changed`, as in a text that
// was decoded and normalised before and then changed only there.
bool decode_url_near(text_buffer& text, const place_set& changed, place_set& decoded);

// The ways of writing a numeric reference, as bits.
namespace reference_form {
inline constexpr unsigned decimal = 0x1;
inline constexpr unsigned decimal_with_semicolon = 0x2;
inline constexpr unsigned hex_with_semicolon = 0x4;
inline constexpr unsigned hex = 0x8;
} // namespace reference_form

// Decodes numeric references, "&#65;" and "&#x41;": 1 to 255 give that byte, 0 gives none, and a larger value stays as
// written. Answers the forms it decoded, so 0 means that the text is unchanged. The bytes freed at the end become NULs.
unsigned htmlh_decode_html(text_buffer& text);

// Removes the decimal references to 10..31 and the hex references to 0..0x1F and 0x80..0xFF. Like the two removers
// below, it answers whether it removed anything.
bool htmlh_remove_html_encoded_special_characters(text_buffer& text);

// Removes the blocks from "<!--" to "-->". One that is never closed stays.
bool htmlh_remove_html_commented_out_blocks(text_buffer& text);

// The same for the block comments of scripts and style sheets.
bool htmlh_remove_commented_out_blocks(text_buffer& text);

// Joins string literals that were split with a plus, so that "a" + 'b' becomes "ab'. Answers the number of joins.
std::size_t htmlh_remove_silly_quote_trick(text_buffer& text);

// Lowers by one every byte from an "xx('" up to the next "');", then decodes the escapes of the whole text and drops
// the NUL bytes that either step has made. Answers the number of shifted bytes, or 0 when no escape was decoded.
std::size_t htmlh_un_hoverad(text_buffer& text);

// The same for a text in which an escape can start only at or just before the places `escapes`, outside the shifted
// stretches. Both sets take the places that it looks at and those it decodes.
std::size_t un_hoverad_near(text_buffer& text, place_set& escapes, place_set& decoded);

} // namespace talmiron

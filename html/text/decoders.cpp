#include "html/text/decoders.h"

#include "engine/base/words.h"
#include "html/text/normalisers.h"
#include "html/text/rewriter.h"

#include <array>
#include <cstring>

namespace talmiron {
namespace {

constexpr std::uint8_t no_digit = 0xff;

constexpr auto digit_values = [] {
    std::array<std::uint8_t, 256> values{};
    for (std::size_t byte = 0; byte < values.size(); ++byte) {
        const position value = string_view("0123456789abcdef").find(to_lower(static_cast<char>(byte)));
        values[byte] = value == not_found ? no_digit : static_cast<std::uint8_t>(value);
    }
    return values;
}();

unsigned digit_value(char c) {
    return digit_values[byte_value(c)];
}

// Reference values stop growing here, so a run of digits of any length cannot wrap around into a byte.
constexpr unsigned beyond_a_byte = 256;

// The fewest bytes, from the '&' to the end of the text, with which the decoder takes a reference.
constexpr std::size_t room_for_decimal = 4;
constexpr std::size_t room_for_hex = 6;

struct numeric_reference {
    unsigned value = 0;
    bool hex = false;
    position digits_end = 0;
    position end = 0; // past the ';' when there is one

    unsigned form() const {
        if (end == digits_end)
            return hex ? reference_form::hex : reference_form::decimal;
        return hex ? reference_form::hex_with_semicolon : reference_form::decimal_with_semicolon;
    }
};

// Reads on from a "&#". A run of digits holds no '&', so no byte is read for two references.
std::optional<numeric_reference> reference_at(string_view text, position ampersand) {
    const bool hex = to_lower(byte_at(text, ampersand + 2)) == 'x';
    const unsigned base = hex ? 16 : 10;
    const position digits = ampersand + (hex ? 3 : 2);
    unsigned value = 0;
    position at = digits;
    for (; digit_value(byte_at(text, at)) < base; ++at)
        value = std::min(value * base + digit_value(text[at]), beyond_a_byte);

    if (at == digits)
        return std::nullopt;
    return numeric_reference{value, hex, at, byte_at(text, at) == ';' ? at + 1 : at};
}

// A "&#" and a digit, or a "&#x" and a hex digit, without which reference_at finds no reference.
struct reference_starts {
    static constexpr char lead = '&';
    static constexpr std::size_t reach = 3;
    static word in_word(const char* bytes) {
        const word third = load_word(bytes + 2);
        const word hex = bytes_equal_to(third | repeated(' '), 'x') & bytes_that_are_hex_digits(load_word(bytes + 3));
        return bytes_equal_to(load_word(bytes), '&') & bytes_equal_to(load_word(bytes + 1), '#') &
               (bytes_within(third, '0', '9') | hex);
    }
    static bool at(string_view text, position place) {
        const char third = byte_at(text, place + 2);
        return text[place] == '&' && byte_at(text, place + 1) == '#' &&
               (is_digit(third) || (to_lower(third) == 'x' && is_hex_digit(byte_at(text, place + 3))));
    }
};

bool is_special_character(const numeric_reference& reference) {
    if (reference.hex)
        return reference.value <= 0x1f || within(reference.value, 0x80, 0xff);
    return within(reference.value, 10, 31);
}

// Calls `visit(open, close)` with the positions of each opener and the first closer that starts `gap` or more bytes
// after it. Once a closer is missing it is missing for every later opener too, so the walk ends there.
template <class Visit>
void for_each_pair(string_view text, string_view opener, std::size_t gap, string_view closer, Visit visit) {
    for (position open = find(text, opener); open != not_found;) {
        const position close = find(text, closer, open + gap);
        if (close == not_found)
            return;
        visit(open, close);
        open = find(text, opener, close + closer.size());
    }
}

bool remove_blocks(text_buffer& text, string_view opener, string_view closer) {
    rewriter out(text);
    for_each_pair(text, opener, opener.size(), closer,
                  [&](position open, position close) { out.cut(open, close + closer.size()); });
    return out.finish();
}

bool is_quote(char c) {
    return c == '"' || c == '\'';
}

bool is_hex(char c) {
    return digit_value(c) != no_digit;
}

// The decoded bytes next to which an escape may begin, as in may_begin_an_escape, in a table that needs no branch.
constexpr auto escape_neighbours = [] {
    std::array<std::uint8_t, 256> neighbours{};
    for (std::size_t byte = 0; byte < neighbours.size(); ++byte)
        neighbours[byte] = std::uint8_t{may_begin_an_escape(static_cast<char>(byte))};
    return neighbours;
}();

// A '%' and a hex digit.
struct escape_starts {
    static constexpr char lead = '%';
    static constexpr std::size_t reach = 1;
    static word in_word(const char* bytes) {
        return bytes_equal_to(load_word(bytes), '%') & bytes_that_are_hex_digits(load_word(bytes + 1));
    }
    static bool at(string_view text, position place) { return text[place] == '%' && is_hex(byte_at(text, place + 1)); }
};

// How many of the eight bytes of `bits` are not zero.
unsigned nonzero_bytes(word bits) {
    const word tops = ~bytes_equal_to(bits, '\0') & repeated('\x80');
    return static_cast<unsigned>((tops >> 7) * repeated('\x01') >> ((word_size - 1) * 8));
}

// Takes the escape at `percent`, with one digit or two, and answers the byte it put. Where escapes are dense, whether
// one has a second digit and what it decodes to are as good as random, so this is arithmetic in place of the branches
// that the compiler would otherwise make.
inline char take_escape(rewriter& out, string_view source, position percent) {
    const unsigned first = digit_value(source[percent + 1]);
    const unsigned second = digit_value(byte_at(source, percent + 2));
    const auto two = unsigned{second != no_digit};
    const auto value = static_cast<char>(first << (two * 4) | (second & (0U - two)));
    out.replace(percent, percent + 2 + two, value);
    return value;
}

// Calls `note(out, value)` after each escape, once `value` has been put.
template <class Note>
bool decode_each_escape(text_buffer& text, Note note) {
    return rewrite_at_each<escape_starts>(text, [&note, source = string_view(text)](rewriter& out, position percent) {
        note(out, take_escape(out, source, percent));
    });
}

// The decoders that take a length leave no stale bytes between the text's new end and its old one. Once per call, so
// their cost stays that of the bytes they move.
void clear_freed_bytes(const text_buffer& text, std::size_t old_size) {
    if (text.data && text.size < old_size)
        std::memset(text.data + text.size, 0, old_size - text.size);
}

} // namespace

std::uint8_t one_hex_to_unsigned_char(char digit) {
    return is_hex_digit(digit) ? digit_values[byte_value(digit)] : 0;
}

hex_pair hex_pair_to_char(char high, char low) {
    if (!is_hex_digit(high))
        return {0, 1};
    if (!is_hex_digit(low))
        return {0, 2};
    return {static_cast<char>(one_hex_to_unsigned_char(high) * 16 + one_hex_to_unsigned_char(low)), 0};
}

char htmlh_decode_asciihex2char(char high, char low) {
    const auto value = [](char digit) -> unsigned {
        return byte_value(digit) - (byte_value(digit) <= '9' ? unsigned{'0'} : unsigned{'A' - 10});
    };
    return static_cast<char>(value(high) * 16 | value(low));
}

bool htmlh_decode_url(text_buffer& text) {
    const std::size_t old_size = text.size;
    const bool decoded = decode_each_escape(text, [](const rewriter&, char) {});
    clear_freed_bytes(text, old_size);
    return decoded;
}

bool decode_url_noting(text_buffer& text, place_set& decoded) {
    return decode_each_escape(text, [&decoded](const rewriter& out, char value) {
        decoded.add_if(out.output_size() - 1, escape_neighbours[byte_value(value)] != 0);
    });
}

bool decode_url_near(text_buffer& text, const place_set& changed, place_set& decoded) {
    constexpr std::size_t span = place_set::word_bits;
    // Where places are near more than half of a word's groups of eight, all of its bytes are tested eight at a time, in
    // fewer steps than one at each place. Fewer places, as where nested escapes are spread out, are tested each on
    // its own.
    constexpr unsigned many_groups = word_size / 2;
    const string_view source = text;
    rewriter out(text);
    const std::span<const std::uint64_t> words = changed.words();
    for (std::size_t index = 0; index < words.size(); ++index) {
        // An escape may start at a changed place or just before one, so at each bit of the word or of the one after,
        // which stands for the position just past the word's last.
        const std::uint64_t after = index + 1 < words.size() ? words[index + 1] & 1 : 0;
        const std::uint64_t near = words[index] | words[index] >> 1 | after << (span - 1);
        // Most words of a large text have no place near them.
        if (near == 0)
            continue;
        const position base = index * span;
        std::uint64_t starts = 0;
        if (nonzero_bytes(near) > many_groups && source.size() > base + span + escape_starts::reach) {
            for (std::size_t eight = 0; eight < span; eight += word_size)
                starts |= std::uint64_t{passing_bytes(escape_starts::in_word(source.data() + base + eight))} << eight;
            starts &= near;
        } else {
            // Whether a place holds an escape is as good as random, so it is told without a branch.
            for (std::uint64_t places = near; places != 0; places &= places - 1) {
                const auto bit = static_cast<unsigned>(std::countr_zero(places));
                const position at = base + bit;
                starts |= (std::uint64_t{byte_at(source, at) == '%'} & std::uint64_t{is_hex(byte_at(source, at + 1))})
                          << bit;
            }
        }
        for (; starts != 0; starts &= starts - 1) {
            const position percent = base + static_cast<position>(std::countr_zero(starts));
            if (percent >= out.unread()) {
                take_escape(out, source, percent);
                decoded.add(out.output_size() - 1);
            }
        }
    }
    return out.finish();
}

unsigned htmlh_decode_html(text_buffer& text) {
    const std::size_t old_size = text.size;
    unsigned forms = 0;
    rewrite_at_each<reference_starts>(text, [&forms, source = string_view(text)](rewriter& out, position ampersand) {
        const auto reference = reference_at(source, ampersand);
        if (!reference || reference->value == beyond_a_byte ||
            source.size() - ampersand < (reference->hex ? room_for_hex : room_for_decimal))
            return;
        out.cut(ampersand, reference->end);
        if (reference->value != 0)
            out.put(static_cast<char>(reference->value));
        forms |= reference->form();
    });
    clear_freed_bytes(text, old_size);
    return forms;
}

bool htmlh_remove_html_encoded_special_characters(text_buffer& text) {
    return rewrite_at_each<reference_starts>(text, [source = string_view(text)](rewriter& out, position ampersand) {
        const auto reference = reference_at(source, ampersand);
        if (reference && reference->digits_end < source.size() && is_special_character(*reference))
            out.cut(ampersand, reference->end);
    });
}

bool htmlh_remove_html_commented_out_blocks(text_buffer& text) {
    return remove_blocks(text, "<!--", "-->");
}

bool htmlh_remove_commented_out_blocks(text_buffer& text) {
    return remove_blocks(text, "/*", "*/");
}

// Looks outwards from each plus, which is rarer than the quotes. A run of spaces is read at most once from each side.
std::size_t htmlh_remove_silly_quote_trick(text_buffer& text) {
    std::size_t joins = 0;
    const auto may_lead_to_a_quote = [](char c) { return c == ' ' || is_quote(c); };
    rewrite_at_each(text, '+', may_lead_to_a_quote, [&joins, source = string_view(text)](rewriter& out, position plus) {
        const position right = source.find_first_not_of(' ', plus + 1);
        if (!is_quote(byte_at(source, right)))
            return;
        const string_view before = slice(source, out.unread(), plus);
        const position left = before.find_last_not_of(' ');
        if (!is_quote(byte_at(before, left)))
            return;
        out.cut(out.unread() + left, right + 1);
        ++joins;
    });
    return joins;
}

std::size_t un_hoverad_near(text_buffer& text, place_set& escapes, place_set& decoded) {
    std::size_t shifted = 0;
    for_each_pair(text, "xx('", 0, "');", [&](position open, position close) {
        for (position at = open; at < close; ++at) {
            text.data[at] = static_cast<char>(byte_value(text.data[at]) - 1);
            if (text.data[at] == '%')
                escapes.add(at);
        }
        shifted += close - open;
    });
    decoded.clear();
    const bool any = decode_url_near(text, escapes, decoded);
    shrinking_detecting_normalizer(text);
    return any ? shifted : 0;
}

std::size_t htmlh_un_hoverad(text_buffer& text) {
    std::size_t shifted = 0;
    // No gap: the quote of the opener may be that of the closer as well.
    for_each_pair(text, "xx('", 0, "');", [&shifted, bytes = text.data](position open, position close) {
        for (position at = open; at < close; ++at)
            bytes[at] = static_cast<char>(byte_value(bytes[at]) - 1);
        shifted += close - open;
    });
    const bool decoded = htmlh_decode_url(text);
    shrinking_detecting_normalizer(text);
    return decoded ? shifted : 0;
}

} // namespace talmiron

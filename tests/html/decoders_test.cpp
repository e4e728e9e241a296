#include "html/text/decoders.h"

#include "tests/html/text_samples.h"

#include <tuple>

namespace talmiron {
namespace {

using namespace std::literals;
using namespace text_samples;

TEST(decoders, hex_digits) {
    EXPECT_EQ(one_hex_to_unsigned_char('F'), 15);
    EXPECT_EQ(one_hex_to_unsigned_char('g'), 0);

    const std::tuple<char, char, char, int> pairs[] = {
        {'c', '7', '\xc7', 0}, {'g', '7', 0, 1}, {'g', 'g', 0, 1}, {'7', '\xe1', 0, 2}};
    for (const auto& [high, low, value, error] : pairs) {
        const hex_pair pair = hex_pair_to_char(high, low);
        EXPECT_EQ(pair.value, value) << high << low;
        EXPECT_EQ(pair.error, error) << high << low;
    }

    EXPECT_EQ(htmlh_decode_asciihex2char('4', 'A'), 'J');
    // High bytes lie above '9' on every target, so they lose 55 like the capitals.
    EXPECT_EQ(htmlh_decode_asciihex2char('\xC1', '0'), '\xA0');
    EXPECT_EQ(htmlh_decode_asciihex2char('1', '\xC1'), '\x9A');
}

TEST(decoders, the_bytes_freed_at_the_end_become_nuls) {
    for (const auto decode :
         {+[](text_buffer& text) { htmlh_decode_url(text); }, +[](text_buffer& text) { htmlh_decode_html(text); }}) {
        const string_view input = "a%41&#66;b";
        std::vector<char> bytes = storage_for(input);
        text_buffer text{bytes.data(), input.size()};
        decode(text);
        ASSERT_LT(text.size, input.size());
        EXPECT_EQ(std::string(bytes.data() + text.size, bytes.data() + input.size()),
                  std::string(input.size() - text.size, '\0'));
    }
}

TEST(decoders, url_escapes) {
    expect_rewrites(htmlh_decode_url, {
                                          {"a%41b%ff%FF", "aAb\xff\xff", true},
                                          {"%4z%4", "\x04z\x04", true},
                                          {"%41%zz%%41%", "A%zz%A%", true},
                                          {"%2541", "%41", true},
                                          {"%00x", "\0x"sv, true},
                                          {"%zz%u0041%", "%zz%u0041%", false},
                                          {"", "", false},
                                      });
}

TEST(decoders, references_report_their_forms) {
    expect_rewrites(htmlh_decode_html, {
                                           {"x&#65y", "xAy", 1},
                                           {"x&#120;y", "xxy", 2},
                                           {"x&#x41;y", "xAy", 4},
                                           {"x&#X41y", "xAy", 8},
                                           {"&#65&#x42;", "AB", 5},
                                           {"&#38;#65;", "&#65;", 2},
                                           {"&amp; &#; &#x; &#a;  ", "&amp; &#; &#x; &#a;  ", 0},
                                       });
}

TEST(decoders, references_need_room_before_the_end) {
    expect_rewrites(htmlh_decode_html, {
                                           {"&#65", "A", 1},
                                           {"&#9;", "\t", 2},
                                           {"x&#9", "x&#9", 0},
                                           {"x&#x41", "x&#x41", 0},
                                       });
}

TEST(decoders, references_are_read_to_the_end_of_their_digits) {
    expect_rewrites(htmlh_decode_html, {
                                           {"&#200;&#255;", "\xc8\xff", 2},
                                           {"&#0000065;&#x000041;", "AA", 6},
                                           {"a&#00;b&#x0;cd", "abcd", 6},
                                           {"&#256;&#x41b;", "&#256;&#x41b;", 0},
                                           {"&#4294967361;&#x100000041;", "&#4294967361;&#x100000041;", 0},
                                       });
}

TEST(decoders, special_references_are_removed) {
    expect_rewrites(htmlh_remove_html_encoded_special_characters,
                    {
                        {"a&#10;b&#31c&#0013;d", "abcd", true},
                        {"a&#x0a;b&#X80;c&#x0;d&#x00ff;", "abcd", true},
                        {"&#9;&#09;&#32;&#100;&#200;", "&#9;&#09;&#32;&#100;&#200;", false},
                        {"&#x20;&#x7f;&#x100;&#x0a0a;", "&#x20;&#x7f;&#x100;&#x0a0a;", false},
                        {"a&#x0a", "a&#x0a", false},
                        {"a&#10", "a&#10", false},
                    });
}

TEST(decoders, comment_blocks) {
    expect_rewrites(htmlh_remove_html_commented_out_blocks, {
                                                                {"x<!--a--><!---->y", "xy", true},
                                                                {"<!--<!--a-->b--><!--c", "b--><!--c", true},
                                                                {"a<!-x-->b<!--->", "a<!-x-->b<!--->", false},
                                                            });
    expect_rewrites(htmlh_remove_commented_out_blocks, {
                                                           {"a/*x*//**/b", "ab", true},
                                                           {"a/*x*/*y*/", "a*y*/", true},
                                                           {"a/*/b", "a/*/b", false},
                                                       });
}

TEST(decoders, split_literals) {
    expect_rewrites(htmlh_remove_silly_quote_trick, {
                                                        {R"("a"  + 'b'+"c")", R"("abc")", 2},
                                                        {"'+'+'", "+'", 1},
                                                        {"'a'\t+'b'++'c'+ ", "'a'\t+'b'++'c'+ ", 0},
                                                    });
}

TEST(decoders, one_byte_shift) {
    expect_rewrites(htmlh_un_hoverad, {
                                          {"aaxx('ifmmp');bb", "aaww'&hello');bb", 0},
                                          {"xx('&42');zxx('c');", "ww'&1');zww'&b');", 12},
                                          {"xx(');%41", "ww'');A", 3},
                                          {"xx('ifmmp%41", "xx('ifmmpA", 0},
                                          {"xx('i\x01j');rest", "ww'&hi');rest", 0},
                                          {"xx('y&11z');rest", "ww'&xy');rest", 9},
                                      });
}

// Bytes from 128 on that are a digit, a hex letter or an 'x' in their low seven bits.
constexpr string_view high_look_alikes = "\xb0\xb9\xc1\xe6\xd8\xf8";

TEST(decoders, url_escapes_agree_with_the_obvious_form) {
    for (const std::string& text :
         random_texts({"%", "%", "4", "F", "25", "z", "no escapes here", "\xb4", "\xe1", high_look_alikes})) {
        std::string expected;
        for (position at = 0; at < text.size();) {
            std::string digits;
            while (text[at] == '%' && digits.size() < 2 && is_hex_digit(text[at + 1 + digits.size()]))
                digits += text[at + 1 + digits.size()];
            expected += digits.empty() ? text[at] : static_cast<char>(std::stoi(digits, nullptr, 16));
            at += 1 + digits.size();
        }
        ASSERT_EQ(rewritten(text, htmlh_decode_url), expected) << text;
    }
}

// A reference read one byte after the other.
struct plain_reference {
    position end = 0; // 0 when there is none
    unsigned value = 0;
    bool hex = false;
    bool semicolon = false;

    unsigned form() const { return hex ? (semicolon ? 4U : 8U) : (semicolon ? 2U : 1U); }
    bool special() const {
        return hex ? value <= 0x1f || (value >= 0x80 && value <= 0xff) : value >= 10 && value <= 31;
    }
};

plain_reference reference_from(const std::string& text, position at) {
    plain_reference reference;
    if (text.compare(at, 2, "&#") != 0)
        return reference;
    reference.hex = at + 2 < text.size() && (text[at + 2] | ' ') == 'x';
    const std::string_view digits = reference.hex ? "0123456789abcdef" : "0123456789";
    position next = at + (reference.hex ? 3 : 2);
    const position first = next;
    const auto digit = [&](char c) { return digits.find(reference.hex ? to_lower(c) : c); };
    for (; next < text.size() && digit(text[next]) != not_found; ++next)
        reference.value =
            static_cast<unsigned>(std::min<std::size_t>(reference.value * digits.size() + digit(text[next]), 256));
    if (next == first)
        return reference;
    reference.semicolon = next < text.size() && text[next] == ';';
    reference.end = next + (reference.semicolon ? 1 : 0);
    return reference;
}

TEST(decoders, references_agree_with_the_obvious_form) {
    for (const std::string& text :
         random_texts({"&", "&#", "&#", "x", "X", "9", "1", "F", ";", "&#x4", "a", high_look_alikes})) {
        std::string decoded;
        std::string removed;
        unsigned forms = 0;
        for (position at = 0; at < text.size();) {
            const plain_reference reference = reference_from(text, at);
            const position next = std::max(reference.end, at + 1);
            const bool room = text.size() - at >= (reference.hex ? 6U : 4U);
            if (reference.end != 0 && reference.value < 256 && room) {
                if (reference.value != 0)
                    decoded += static_cast<char>(reference.value);
                forms |= reference.form();
            } else {
                decoded.append(text, at, next - at);
            }
            // A text that ends with the digits keeps the reference.
            if (reference.end == 0 || !reference.special() || (reference.end == text.size() && !reference.semicolon))
                removed.append(text, at, next - at);
            at = next;
        }
        unsigned answer = 0;
        ASSERT_EQ(rewritten(text, [&](text_buffer& buffer) { answer = htmlh_decode_html(buffer); }), decoded) << text;
        EXPECT_EQ(answer, forms) << text;
        ASSERT_EQ(rewritten(text, htmlh_remove_html_encoded_special_characters), removed) << text;
    }
}

TEST(decoders, joins_agree_with_a_search_from_each_quote) {
    for (const std::string& text : random_texts({"'", "+", " ", "     ", "a"})) {
        std::string expected;
        for (position at = 0; at < text.size(); ++at) {
            const position plus = std::min(text.find_first_not_of(' ', at + 1), text.size());
            const position quote = text.find_first_not_of(' ', plus + 1);
            if (text[at] == '\'' && byte_at(text, plus) == '+' && byte_at(text, quote) == '\'')
                at = quote;
            else
                expected += text[at];
        }
        ASSERT_EQ(rewritten(text, htmlh_remove_silly_quote_trick), expected) << text;
    }
}

TEST(decoders, floods_take_one_pass) {
    const auto stays = [](const std::string& text, auto decode) { return rewritten(text, decode) == text; };
    EXPECT_TRUE(stays(flood_of("<!--"), htmlh_remove_html_commented_out_blocks));
    EXPECT_TRUE(stays(flood_of("/* "), htmlh_remove_commented_out_blocks));
    EXPECT_TRUE(stays(flood_of("xx('"), htmlh_un_hoverad));
    EXPECT_TRUE(stays(flood_of(" ") + flood_of("+'a"), htmlh_remove_silly_quote_trick));
    EXPECT_TRUE(stays("&#" + flood_of("9"), htmlh_decode_html));
    EXPECT_TRUE(rewritten(flood_of("a%41"), htmlh_decode_url) == flood_of("aA").substr(600'000));
}

} // namespace
} // namespace talmiron

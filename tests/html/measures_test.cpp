/*
 * Pins down the text measures by exact values for chosen inputs, above all at the bounds where an
 * answer flips. The pattern search and the hex run are also compared, over random texts, with slow
 * and plain versions written in the tests. Two cases hold throughout: an absent view, written {},
 * may be answered differently from an empty text, and a failed search gives not_found. The tests
 * share no state and may run in any order.
 */
#include "html/text/measures.h"

#include "tests/html/text_samples.h"

namespace talmiron {
namespace {

using namespace std::literals;
using namespace text_samples;

TEST(measures, pattern_windows) {
    // The leading bit stands for the first byte of the window, and a set bit means "equal to that
    // first byte". At position 1, "11x1" reads 1101. Two more bytes have to follow the window,
    // which is why the next text, one dot shorter, has no match.
    EXPECT_EQ(h3_detect_pattern("-11x1..", 0b1101, 4), 1U);
    EXPECT_EQ(h3_detect_pattern("-11x1.", 0b1101, 4), not_found);
    EXPECT_EQ(h3_detect_pattern("abc", 0, 1), 0U);
    EXPECT_EQ(h3_detect_pattern("aaaa..", 0, 4), not_found);
    // In the normalized form a clear bit tolerates an equal byte if the first byte is a lowercase
    // letter. So four equal letters fit pattern 0, but four equal digits do not.
    EXPECT_EQ(h3_detect_pattern_normalized("aaaa..", 0, 4), 0U);
    EXPECT_EQ(h3_detect_pattern_normalized("1111..", 0, 4), not_found);
}

TEST(measures, pattern_windows_agree_with_the_obvious_form) {
    std::size_t size = 0;
    for (const std::string& text : random_texts({"a", "aa", "1", "111", "b", "-"})) {
        // Steps through each size from 2 to 32 before repeating: 2, 4, up to 32, then 32 % 31 + 2
        // = 3, 5, up to 31, and back to 2. A size of 32 uses all the bits of the pattern.
        size = size % 31 + 2;
        // Taken from the end of the text, the pattern occurs at least there.
        const string_view model = tail(text, text.size() - size - 2);
        std::uint32_t pattern = 0;
        for (position at = 0; at < size; ++at)
            pattern = pattern << 1 | (byte_at(model, at) == byte_at(model, 0) ? 1 : 0);

        position expected = not_found;
        for (position start = 0; expected == not_found && start + size + 2 <= text.size(); ++start) {
            bool fits = true;
            // Starts at 1 because the first byte is trivially equal to itself. The shift finds the
            // bit for a byte: with size 4 and pattern 1101, byte 2 takes shift 1, a clear bit, so
            // it must differ unless the first byte is lowercase.
            for (position at = 1; at < size; ++at) {
                const bool equal = text[start + at] == text[start];
                fits = fits && ((pattern >> (size - 1 - at) & 1) != 0 ? equal : !equal || is_lower(text[start]));
            }
            expected = fits ? start : not_found;
        }
        ASSERT_EQ(h3_detect_pattern_normalized(text, pattern, size), expected) << text << ' ' << size;
    }
}

TEST(measures, runs) {
    // A block counts only if another byte comes after it: with the semicolon both count, without
    // it the last one drops out. The result is the longest run, not the total, so four whole
    // blocks in the third text still give 2.
    EXPECT_EQ(html_unicode_data_block("%u0041%u00fF;"), 2U);
    EXPECT_EQ(html_unicode_data_block("%u0041%u0042"), 1U);
    EXPECT_EQ(html_unicode_data_block("%u0041%u%u0041%u0041 %u0041;"), 2U);
    EXPECT_EQ(html_unicode_data_block("%u00g1%U0041;"), 0U);
    for (const std::string& text : random_texts({"0", "9af", "A", "g"}))
        ASSERT_EQ(str_find_asciihex(text), longest_run(text, is_lower_hex_digit)) << text;
}

TEST(measures, names) {
    // The five are the changes between letter and digit: abc, 1, x, 2, y, 3. The second name gives
    // 1 because the underscores and the capital add nothing, which leaves the step from 2 to b.
    EXPECT_EQ(h3_var_entropy("abc1x2y3"), 5U);
    EXPECT_EQ(h3_var_entropy("_1A2_b"), 1U);
    EXPECT_TRUE(h3_var_or_func_is_unmaintable("l1j"));
    for (const string_view name : {"lI1", "oo", "o0l"})
        EXPECT_FALSE(h3_var_or_func_is_unmaintable(name)) << name;
}

TEST(measures, dotted_numbers) {
    // This is looser than a real address check: a fifth number, a number of four digits and text
    // right after the fourth number are all accepted.
    for (const string_view text : {"1.2.3.4", "1.2.3.4.5", "1234.1.1.1x"})
        EXPECT_TRUE(htmlh_is_ip(text)) << text;
    for (const string_view text : {"", ".1.2.3.4", "1..2.3.4", "1.2.3.x", "11.22.3.", "1a.2.3.4"})
        EXPECT_FALSE(htmlh_is_ip(text)) << text;
    // Counts digits, not whole numbers: 0, 1 and 9.
    EXPECT_EQ(htmlh_count_numbers("a0.19:"), 3U);
}

TEST(measures, leading_numbers_saturate) {
    // Only one sign is read, and it must touch the digits. 4294967297 is 2^32 + 1, which would
    // wrap to 1 in 32 bits, so it shows that the result stops at the limit. The long row of zeros
    // shows that the count of digits alone does not trigger this.
    const std::pair<string_view, std::int32_t> cases[] = {
        {{}, 0},
        {" \t\n+12abc3", 12},
        {"-5", -5},
        {"- 5", 0},
        {"+-5", 0},
        {"000000000000000000000007", 7},
        {"2147483646", INT32_MAX - 1},
        {"4294967297", INT32_MAX},
        {"-99999999999999999999999", INT32_MIN},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(leading_number(text), number) << text;
}

TEST(measures, sizes_and_percentages) {
    EXPECT_EQ(htmlh_is_number({}), number_form::none);
    EXPECT_EQ(htmlh_is_number("1a"), number_form::none);
    EXPECT_EQ(htmlh_is_number(""), number_form::plain);
    EXPECT_EQ(htmlh_is_number("12%3"), number_form::percentage);

    // Static, because a lambda turned into a plain function pointer cannot capture a local
    // variable.
    static std::int32_t value = 0;
    expect_rewrites(
        +[](text_buffer& text) { return is_pix_or_percent(text, &value); },
        {{"", "", number_form::plain}, {"%", "", number_form::percentage}, {"50%", "50", number_form::percentage}});
    EXPECT_EQ(value, 50);

    std::string bytes = "5%0";
    text_buffer text{bytes.data(), bytes.size()};
    EXPECT_EQ(is_pix_or_percent(text, nullptr), number_form::none);
    // Shortening the buffer hides the 0 without erasing it, so the form must be judged by the size
    // and not by the bytes behind it. With no place to store the value, the percent sign also
    // stays in the text.
    text.size = 2;
    EXPECT_EQ(is_pix_or_percent(text, nullptr), number_form::percentage);
    EXPECT_EQ(string_view(text), "5%");
}

TEST(measures, over_long_literals) {
    // The limits go by the written digits and not by the value: 0x000000 is over for kind 4,
    // having six digits where 0x5ffff has five. The semicolon ends the literal, so the 9 behind it
    // does not make a tenth digit.
    const struct {
        std::uint32_t kind;
        string_view largest, over;
    } cases[] = {
        {1, "89999999999999999999999", "90000000000000000000000"},
        {2, "999999999;9", "1000000000"},
        {3, "99999999", "100000000"},
        {1, "0x2ffffff", "0x3000000"},
        {2, "0x4fffffF", "0xa00000"},
        {4, "0x5ffff", "0x000000"},
    };
    for (const auto& literal : cases) {
        EXPECT_FALSE(number_over_limit(literal.largest, literal.kind)) << literal.largest;
        EXPECT_TRUE(number_over_limit(literal.over, literal.kind)) << literal.over;
        EXPECT_FALSE(number_over_limit(literal.over, 0) || number_over_limit(literal.over, 7));
    }
}

TEST(measures, bounded_searches) {
    // Overlapping matches count, here at 0, 1 and 2.
    EXPECT_EQ(count_str_in_buf("aaaa", "aa"), 3U);
    EXPECT_EQ(count_str_in_buf("aaaa", ""), 0U);
    // The bound limits where a match may start, not where it ends. A NUL byte on the way stops the
    // search, even if the word lies within the bound.
    EXPECT_EQ(strsizestr("..word", "word", 2), 2U);
    EXPECT_EQ(strsizestr("..word", "word", 1), not_found);
    EXPECT_EQ(strsizestr(".\0word"sv, "word", 2), not_found);
    EXPECT_EQ(lstrstr("..word", not_found, "word"), 2U);
    EXPECT_TRUE(fstrcmp("php5", "php", 3));
    EXPECT_FALSE(fstrcmp("ph", "php", 3));
    EXPECT_FALSE(fstrcmp("", {}, 3));
}

TEST(measures, quoted_parameters) {
    // Both bounds are inclusive and lie inside the quotes: 8 is the a and 10 the b. The quoted x
    // is passed over because no parenthesis precedes it, and the single quote at 9 does not end a
    // text opened by a double one.
    const parameter_bounds bounds = htmlh_return_param_pos(R"('x'f(1,"a'b"))").value_or(parameter_bounds{});
    EXPECT_EQ(bounds.open, 8U);
    EXPECT_EQ(bounds.close, 10U);
    EXPECT_FALSE(htmlh_return_param_pos("'a'"));
    EXPECT_FALSE(htmlh_return_param_pos("f('a\")"));
}

} // namespace
} // namespace talmiron

/*
 * Checks the functions that shorten a text in place, for their result and for whether they report
 * a change. Three normalisers lower the case and collapse white space but treat NUL bytes and line
 * ends differently, so they run side by side on the same inputs. One parameterised model of them
 * serves as reference for random texts. The removers, which drop certain bytes or pairs, come
 * last.
 */
#include "html/text/normalisers.h"

#include "tests/html/text_samples.h"

namespace talmiron {
namespace {

using namespace std::literals;
using namespace text_samples;

TEST(normalisers, differ_in_nul_bytes_and_line_ends) {
    // In "a\rb\t\n" the first two turn each white space into a space and collapse runs. The
    // enhanced one drops \r, turns the tab into a space and then lets the line end replace that
    // space, giving "ab\n". Bytes next to the capitals, and those above ASCII, must stay as they
    // are.
    const struct {
        string_view input, detecting, buffer, enhanced;
    } cases[] = {
        {"", "", "", ""},
        {"  A  Z  ", "a z ", "a z ", "a z "},
        {" \n @[\xc4\xe4", "@[\xc4\xe4", "@[\xc4\xe4", "@[\xc4\xe4"},
        {"a \n\r\n\tb", "a b", "a b", "a\nb"},
        {"a\rb\t\n", "a b ", "a b ", "ab\n"},
        {"a\0b \0 c"sv, "ab c", "a\0b \0 c"sv, "ab c"},
    };
    for (const auto& expected : cases) {
        EXPECT_EQ(rewritten(expected.input, detecting_normalizer), expected.detecting);
        EXPECT_EQ(rewritten(expected.input, htmlh_normalize_buffer), expected.buffer);
        EXPECT_EQ(rewritten(expected.input, htmlh_enhanced_normalizer), expected.enhanced);
    }
    text_buffer absent;
    htmlh_normalize_buffer(absent);
    EXPECT_FALSE(present(absent));
}

std::string obviously_normalised(string_view text, string_view dropped, string_view spaces) {
    std::string out;
    for (const char c : text) {
        // Empty output counts as ending in a line end, which is what drops leading spaces and line
        // ends.
        const char last = out.empty() ? '\n' : out.back();
        // Comes before the white space rules, so that spaces on both sides of a dropped byte still
        // collapse into one.
        if (dropped.find(c) != not_found)
            continue;
        if (spaces.find(c) != not_found) {
            if (last != ' ' && last != '\n')
                out += ' ';
        } else if (c == '\n' && last == ' ') {
            // A line end takes the place of a space before it instead of following it: "a \n"
            // becomes "a\n".
            out.back() = c;
        } else if (c != '\n' || last != '\n') {
            out += to_lower(c);
        }
    }
    return out;
}

TEST(normalisers, agree_with_the_obvious_form) {
    // The long piece makes blocks that need no change, at every offset from those that do.
    const string_view plain = "a stretch that is normal as it is, and longer than a block";
    for (const std::string& text : random_texts({" ", "\t", "\r", "\n", "\0"sv, "a", "Q", "\xa0", "\v", plain})) {
        ASSERT_EQ(rewritten(text, detecting_normalizer), obviously_normalised(text, "\0"sv, " \t\r\n"));
        ASSERT_EQ(rewritten(text, htmlh_normalize_buffer), obviously_normalised(text, "", " \t\r\n"));
        ASSERT_EQ(rewritten(text, htmlh_enhanced_normalizer), obviously_normalised(text, "\0\r"sv, " \t"));
    }
}

TEST(normalisers, leave_the_bytes_behind_the_new_end) {
    for (const std::string& input : random_texts({"  ", "\n", "\0"sv, "Text"})) {
        std::string bytes = input;
        text_buffer text{bytes.data(), bytes.size()};
        detecting_normalizer(text);
        // The byte right at the new end is left out of the comparison; all those after it must be
        // unchanged.
        ASSERT_EQ(tail(bytes, text.size + 1), tail(input, text.size + 1));
    }
}

TEST(normalisers, removers_take_only_their_own_bytes) {
    expect_rewrites(htmlh_remove_spaces, {{" a b\t  C ", "ab\tC", true}, {"abc", "abc", false}, {"", "", false}});
    expect_rewrites(htmlh_remove_tabs, {{"a\t b\t", "a b", true}});
    expect_rewrites(htmlh_remove_backslashes, {{"\\\\a\\n", "an", true}});
    // These are raw strings, so each backslash is a byte of the text. Removal is a single pass:
    // taking the pair out of \\nn leaves a new \n, which stays. The pair \r and a lone backslash
    // at the end are not touched.
    expect_rewrites(htmlh_remove_printf_formated_special_chars,
                    {{R"(x\0\a\b\c\f\n\ty)", "xy", true}, {R"(\\nn)", R"(\n)", true}, {R"(a\r\)", R"(a\r\)", false}});
    // Removes only the NUL bytes; case and double spaces survive.
    EXPECT_EQ(rewritten("\0A\0\0  b\0"sv, shrinking_detecting_normalizer), "A  b");
}

} // namespace
} // namespace talmiron

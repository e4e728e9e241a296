/*
 * Tests what becomes of a page's script before the rules judge it: literals are joined, escapes
 * decoded in rounds, some texts shifted by a letter, and the result normalised. A sample is
 * wrapped in a page and then either only prepared or fully analysed, and the tests read the final
 * text or the counters and flags left in the document. The byte counts are taken midway, so they
 * describe a different text from the final one.
 */
#include "script/terms/terms.h"
#include "tests/script/scripts.h"

namespace talmiron::test {
namespace {

std::string final_text(const std::string& html) {
    return std::string(script_text(prepared(html).s));
}

// An 'A' that takes this many rounds to decode.
std::string nested_escape(int rounds) {
    // Three rounds give %252541, which becomes %2541, then %41, then the letter. One round gives
    // plain %41.
    std::string text = "%";
    while (--rounds > 0)
        text += "25";
    return text + "41";
}

TEST(script_prologue, decodes_and_normalises) {
    const std::pair<std::string, std::string> cases[] = {
        {"'%4' + \"1b'", "'ab'"},                   // literals are joined first
        {"x%20%20%20%20%2541;tail", "x a;tail"},    // what a round leaves behind its end stays out
        {"a%00b%0d%0a%09c", "ab c"},                // a NUL cuts nothing off
        {"%2dxx('ifmmp&52');z", "-ww'&helloa');z"}, // the shift, and the escapes that it uncovers
        {"xx('ifmmp');", "xx('ifmmp');"},           // no shift without a round
        {"%2dxx('a\1b&11c');z", "-ww'&`ab');z"},    // nor do the shift's NULs cut anything off
        {"&#65;b", "ab"},                           // references can bring back what the first normaliser took out
        {"b&#65;", "ba"},
        {"a&#9;b&#10;c&#13;d", "a b c d"},
        {"a&#32; b", "a b"},
        {" a </script><script> </script><script> b ", "a b "},
        {"a;</script><a href='javascript:%42'>", "javascript:ba;"},
    };
    for (const auto& [script, expected] : cases)
        EXPECT_EQ(final_text(in_page(script)), expected) << script;
}

TEST(script_prologue, flags_the_number_of_rounds_from_level_1) {
    // One bit stands for the number of rounds and the bits do not add up: five rounds set 0x400
    // alone, and so do forty.
    for (const auto& [rounds, mask] : {std::pair{2, 0U}, {3, 0x1000U}, {4, 0x800U}, {5, 0x400U}, {40, 0x400U}}) {
        EXPECT_EQ(prepared(in_page(nested_escape(rounds)), {.level = 1}).doc.heuristic_flags[4], mask) << rounds;
        EXPECT_EQ(prepared(in_page(nested_escape(rounds)), {.level = 0}).doc.heuristic_flags[4], 0U) << rounds;
    }
}

TEST(script_prologue, gives_up_on_endless_nesting) {
    // Sixteen rounds, and the decoding that follows the shift.
    EXPECT_EQ(final_text(in_page(nested_escape(17))), "a");
    // A pass takes off one 25, so seventeen passes bring eighteen levels down to %41, which stays
    // encoded.
    EXPECT_EQ(final_text(in_page(nested_escape(18))), "%41");
    EXPECT_EQ(final_text(in_page(nested_escape(600'000))), nested_escape(600'000 - 17));
}

TEST(script_prologue, counts_bytes_between_the_rounds_and_the_shift) {
    const prepared p(in_page("xx('ff');%0a%01%1f %ff"));
    byte_histogram expected{};
    // The escapes are expected as decoded bytes, but the quoted letters are still unshifted.
    // Newline, 0x01 and 0x1f make the three control characters; 0xff is not one.
    for (const char c : string_view("xx('ff');\n\x01\x1f \xff"))
        ++expected.at(byte_value(c));
    EXPECT_EQ(p.doc.char_histogram, expected);
    EXPECT_EQ(p.doc.control_char_count, 3U);
}

TEST(script_prologue, measures_the_names_after_their_keyword) {
    // A name needs a byte that ends it, so abc at the end of the script counts 0. An opening
    // bracket adds to the length, and 30 characters give 0, not a value capped at 29.
    const std::pair<std::string, std::uint32_t> cases[] = {
        {"ab_1;", 4},
        {"(x)", 2},
        {"", 0},
        {"abc", 0},
        {std::string(29, 'a') + ";", 29},
        {std::string(30, 'a') + ";", 0},
    };
    for (const auto& [name, longest] : cases) {
        const analysed p(in_page(kw({1262}) + "not_this_one;" + kw({1266}) + "nor_this;" + kw({643}) + name));
        EXPECT_EQ(p.doc.longest_identifier, longest) << name;
        EXPECT_EQ(p.doc.keyword_tally_a, 2U);
        EXPECT_EQ(p.doc.keyword_tally_b, 1U);
    }
}

TEST(script_prologue, flags_the_highest_entropy_after_each_keyword) {
    const auto named = [](tree_id id, std::size_t entropy) {
        // Takes entropy + 1 characters of alternating letters and digits, so the number is that of
        // the changes between neighbours: 4 gives a1b2c. The literal has ten characters, which
        // makes 9 the largest valid value.
        return kw({id}) + std::string("a1b2c3d4e5", entropy + 1) + ";";
    };
    const struct {
        std::string script;
        int level;
        std::uint32_t flags;
    } cases[] = {
        {named(643, 4), 2, 0},
        {named(643, 7), 1, 0},
        {named(643, 5) + named(643, 8) + named(643, 6), 2, 0x200000},
        {named(643, 5) + named(1262, 6), 2, 0x80000 | 0x100000},
        {named(1266, 7), 2, 0},
        {named(1266, 5), 3, 0},
        {named(1266, 6), 3, 0x2000000},
        {named(1266, 7), 3, 0x4000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(analysed(in_page(c.script), {.level = c.level}).doc.heuristic_flags[10], c.flags) << c.script;

    // The flag in word 16 comes with a name of seven changes after keyword 1262. The last check
    // has six there and no name after 1266, and the flag is gone.
    const analysed p(in_page(named(1262, 7) + named(1266, 6) + words({78, 133, 124})), {.level = 3});
    EXPECT_TRUE(p.has_flag(16, 0x20000000));
    EXPECT_EQ(p.doc.heuristic_flags[10], 0x200000U | 0x2000000U);
    EXPECT_FALSE(sets_flag(named(1262, 6) + words({78, 133, 124}), 16, 0x20000000, {.level = 3}));
}

TEST(script_prologue, no_rule_runs_without_script_text) {
    // The element is the same both times; only the blank inside the script element decides whether
    // the rule runs.
    const std::string object = "<object classid='" + flat({892}) + "'>";
    EXPECT_FALSE(analysed(object + "<script></script>").has_flag(14, 0x2000000));
    // This one is there, though nothing is left of it.
    EXPECT_TRUE(analysed(object + "<script> </script>").has_flag(14, 0x2000000));
}

} // namespace
} // namespace talmiron::test

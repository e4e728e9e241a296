/*
 * Checks the simple yes-or-no and counting helpers that the automatic rules are built from, each
 * on a small page or script file parsed on the spot. The helpers are called directly on the parsed
 * tree, without the row evaluator, so a failure here points at a helper and not at a row.
 */
#include <gtest/gtest.h>

#include "autorules/primitives.h"
#include "tests/support/fixtures.h"

namespace talmiron::test {
namespace {

TEST(autorule_primitives, script_positions) {
    // A script right inside a head counts as before it when nothing precedes the head, and a
    // second opening html tag does not pass for a closing one.
    const struct {
        const char* html;
        bool before_head, after_closing_html;
    } cases[] = {
        {"", false, false},
        {"<head></head></html>", false, false},
        {"<script></script><head>", true, false},
        {"<head><script></script></head>", true, false},
        {"<html><head></head><script></script></html>", false, false},
        {"<html><html><script></script>", false, false},
        {"<html></html><p><script></script></html>", false, true},
    };
    for (const auto& c : cases) {
        const page parsed(c.html);
        EXPECT_EQ(has_script_tag_before_head(parsed.doc), c.before_head) << c.html;
        EXPECT_EQ(has_script_tag_after_closing_html(parsed.doc), c.after_closing_html) << c.html;
    }
}

TEST(autorule_primitives, many_hex_escapes_are_more_than_thirty) {
    // The escapes end in zz, which are no hex digits, and still count. The limit is exclusive: 30
    // fail and 31 pass.
    std::string thirty;
    for (int i = 0; i < 30; ++i)
        thirty += "\\xzz";
    EXPECT_FALSE(has_many_backslash_x(script_file(thirty).doc));
    EXPECT_TRUE(has_many_backslash_x(script_file(thirty + "\\xzz").doc));
    EXPECT_FALSE(has_many_backslash_x(page("<p>").doc));
}

TEST(autorule_primitives, a_parsed_page_without_script) {
    const page parsed("<p>text</p></div><img width=\"1\" src=\"a.png\">");
    const html_tree& doc = parsed.doc;
    EXPECT_EQ(count_objects(doc), 4U);
    // The page holds just a closing div, and that is enough.
    EXPECT_TRUE(has_tag(doc, tag::div));
    EXPECT_TRUE(has_att(doc, attribute::width) && has_att(doc, attribute::src));
    EXPECT_FALSE(has_att(doc, attribute::height));

    // No script was searched here, so keyword 9 counts as found zero times, which the window from
    // 0 to 2 admits.
    const tree_id keywords[] = {9};
    const keyword_count_window at_most_twice[] = {{9, {0, 2}}};
    EXPECT_FALSE(autorule_has_strings(doc, keywords));
    EXPECT_TRUE(autorule_has_not_strings(doc, keywords));
    EXPECT_TRUE(autorule_count_strings(doc, at_most_twice));
}

} // namespace
} // namespace talmiron::test

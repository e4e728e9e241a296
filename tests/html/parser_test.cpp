/*
 * Checks the tree that the parser builds from a page: which tags become objects, how these are
 * linked and counted, and which script and style texts are collected. Collected texts exist twice,
 * as single snippets in a list and as one joined, decoded text for the whole page. The last two
 * tests cover the limits: a parse with any allocation refused yields no tree, and inputs made to
 * provoke rescanning stay within bounds of time and memory.
 */
#include "html/document/parser.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/fixtures.h"

namespace talmiron::test {
namespace {

using texts = std::vector<string_view>;

// Returns views, so the page has to live for as long as the result is used. In the caller below, a
// temporary page lasts until the comparison is done.
texts tag_texts(const html_tree& doc) {
    texts found;
    for (const html_object& object : objects(doc))
        found.push_back(object.tag_text);
    return found;
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    while (times-- > 0)
        text += piece;
    return text;
}

TEST(parser, finds_the_tags_that_it_knows) {
    // An unknown name gives no object, but the search goes on inside it, so "<x <b>>" still yields
    // "<b>". A known tag instead swallows what comes before its first unquoted ">", as "<a <i>"
    // shows. Comments, CDATA and PHP blocks do not hide tags, and a tag that is never closed is
    // dropped.
    const std::pair<std::string, texts> cases[] = {
        {"no tag <", {}},
        {"<P>text</p ><scriptx><scrip><em><br/><textareas>", {"<p>", "</p >"}},
        {"< a><1><%a%><\xe4>", {}},
        {"<!-- <b> --><![cdata[<i>]]><?php <u> ?>", {"<b>", "<i>", "<u>"}},
        {"<b><?php <i>", {"<b>", "<i>"}},
        {"<x <b>><a <i>>", {"<b>", "<a <i>"}},
        {"<a title='>'><b><i <u", {"<a title='>", "<b>"}},
        {"</></ x></}~\x7f}}}}}}}}}}}}}}}></}a></\x80><}>", {"</>", "</ x>", "</}~\x7f}}}}}}}}}}}}}}}>"}},
    };
    for (const auto& [html, expected] : cases)
        EXPECT_EQ(tag_texts(page(html).doc), expected) << html;
}

TEST(parser, links_and_counts_the_objects) {
    const page p("x<div id=a><textarea></ ></div id=b>");
    const html_object* opening = p.doc.object_chain;
    const html_object* closing = after(opening, 3);
    // Asserted before the links are followed, since the checks below dereference both ends of this
    // chain.
    ASSERT_TRUE(tags_follow(opening, {tag::div, tag::textarea, tag::other, tag::div}));
    EXPECT_TRUE(is_opening(opening, tag::div) && is_closing(closing, tag::div));
    EXPECT_EQ(p.doc.tag_lists[index_of(tag::div)], opening);
    EXPECT_EQ(opening->next_same_tag, closing);
    EXPECT_EQ(closing->prev_same_tag, opening);
    EXPECT_EQ(closing->prev, after(opening, 2));
    // The end offset is exclusive: the tag starts behind the x at 1 and is 10 bytes long.
    EXPECT_EQ(std::pair(opening->start_offset, opening->end_offset), std::pair(1U, 11U));
    EXPECT_EQ(p.doc.node_count, 4U);
    EXPECT_EQ(p.doc.tag_counts[index_of(tag::div)], 2U);
    // Attributes of closing tags count too.
    EXPECT_EQ(p.doc.attribute_counts[index_of(attribute::id)], 2U);
}

TEST(parser, joins_snippets_of_attributes_before_those_of_elements) {
    const page p("<style>s1</style><script language=js>e&#65;<script>f</script><textarea>t<b style=&#66;>"
                 "<a onclick=c onblur=b href='vbscript: u'><script>g");
    using snippet = std::tuple<script_kind, string_view, string_view>;
    std::vector<snippet> found;
    for (const script_record& record : snippets(p.doc))
        found.emplace_back(record.kind, record.text, record.language);
    // Attribute snippets come before elements wherever they stand in the page, and those of one
    // tag appear in reverse order. Snippets of elements keep their references undecoded.
    EXPECT_EQ(found, (std::vector<snippet>{{script_kind::vbscript_url, "vbscript:u", ""},
                                           {script_kind::onblur, "b", ""},
                                           {script_kind::onclick, "c", ""},
                                           {script_kind::element, "e&#65;", "js"},
                                           {script_kind::element, "f", ""},
                                           {script_kind::element, "g", ""}}));
    EXPECT_EQ(p.doc.script_count, 6U);
    // Decoding happens only in the joined text, where e&#65; becomes eA. That capital survives,
    // while the &#66; of the style attribute ends up as a small b.
    EXPECT_EQ(string_view(p.doc.script_text), "vbscript:ubceAfg");
    EXPECT_EQ(string_view(p.doc.style_text), "bs1");
    EXPECT_TRUE(p.doc.tag_lists[index_of(tag::textarea)]->inner_text.ends_with("<script>g"));
}

TEST(parser, empty_elements_give_snippets_but_no_joined_text) {
    const page p("<script></script><style>");
    // Empty and absent differ here: an empty element still has a snippet with a present text, but
    // the joined text is absent.
    EXPECT_TRUE(present(p.doc.script_list->text) && present(p.doc.style_list->text));
    EXPECT_FALSE(present(p.doc.script_list->owner->next->inner_text));
    EXPECT_FALSE(present(p.doc.script_text) || present(p.doc.style_text));
}

TEST(parser, a_script_file_is_one_element_as_long_as_what_was_read) {
    const page p = script_file("a   <b>&#66;");
    EXPECT_TRUE(p.doc.is_script_file);
    ASSERT_EQ(p.doc.node_count, 2U);
    EXPECT_TRUE(is_closing(p.doc.object_chain->next, tag::script));
    // 12 is the length of the source as read, before the three spaces were collapsed into one.
    EXPECT_EQ(p.doc.object_chain->next->start_offset, 12U);
    EXPECT_EQ(p.doc.object_chain->inner_text, "a <b>&#66;");
    EXPECT_EQ(string_view(p.doc.script_text), "a <b>B");
}

TEST(parser, any_refused_allocation_gives_no_document) {
    const string_view html = "<a href='javascript:%41&#66;' style=a onclick=&#67;><img src=http://a/%2541>"
                             "<script>x</script><style>y";
    for (const std::uint32_t flags : {parse_found_html, parse_as_script}) {
        // Refuses the first request, then the second and so on, until a run has none refused. Each
        // allocation of the parse thus fails once.
        for (std::size_t nth = 1;; ++nth) {
            workspace space({.refuse_allocation = nth});
            space.pool.pool_growth = 0; // every request goes to the host
            const html_tree* doc = htmlh_create_tree(engine(), html, html.size(), flags, space.pool);
            const bool refused = space.session.seen.refusals > 0;
            ASSERT_EQ(doc == nullptr, refused) << nth;
            ASSERT_EQ(space.host.status != TALMIRON_OK, refused) << nth;
            if (!refused)
                break;
        }
    }
}

// Rescanning any of these would take minutes.
TEST(parser, floods_cost_time_and_memory_in_proportion) {
    // Leaves a quote of each kind open, so the search for its end can run on into the flood.
    const std::string open_quotes = "<a href=\"><a href='><a href=`>";
    const std::pair<std::string, std::string> floods[] = {
        {"", "<a"},
        {"", "<x "},
        {"", "<?php"},
        {"", "<a>"},
        {"", "<a href=%>"},
        {"", "<a id=\">"},
        {"<img", " onload"},
        {open_quotes, "&#"},
        {open_quotes, "%25"},
        {open_quotes, "<!--"},
        {open_quotes, "\\\"\\'\\`"},
        {"<a id=\\ ", "title=\\ "},
    };
    for (const auto& [start, piece] : floods) {
        // Keeps each flood near 1.2 million bytes, for instance 600,000 times "<a". The final ">"
        // gives an open tag an end, however far back it started.
        const std::string html = start + repeated(piece, 1'200'000 / piece.size()) + ">";
        const auto before = std::chrono::steady_clock::now();
        const page p(html);
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10)) << piece;
        EXPECT_LT(p.session.seen.peak_bytes, 64U << 20) << piece;
    }
}

} // namespace
} // namespace talmiron::test

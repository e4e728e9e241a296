#include <gtest/gtest.h>

#include "html/document/classifiers.h"
#include "html/document/queries.h"
#include "tests/support/fixtures.h"

namespace talmiron::test {
namespace {

TEST(document_queries, count_and_search_tags_and_urls) {
    const page p("<a href=ftp://a" + flat({510}) + "><b><a href=ftp:&#120;" + flat({7}) + "></b><i>");
    EXPECT_EQ(htmlh_count_protocols(p.doc, scheme::ftp), 2U);
    EXPECT_EQ(htmlh_count_tlds_in_html_urls(p.doc, tld_id::ending_510), 1U);

    const html_object* first = p.doc.object_chain;
    EXPECT_EQ(htmlh_find_tag_forwards(*first, tag::a), after(first, 2));
    EXPECT_EQ(htmlh_find_tag_backwards(*after(first, 4), tag::b), after(first, 3));
    EXPECT_EQ(htmlh_find_tag_backwards(*first, tag::a), nullptr);

    EXPECT_TRUE(a_tag_contains(p.s, tag::a, attribute::href, 7));
    EXPECT_FALSE(a_tag_contains(p.s, tag::a, attribute::id, 7));
    EXPECT_EQ(strs_find_url_in_page(p.doc, "&#120"), 1);
    EXPECT_EQ(strs_find_url_in_page(p.doc, "ftp:x"), 0);
    EXPECT_EQ(strs_find_url_in_page(p.doc, {}), -1);
    EXPECT_EQ(strs_find_url_in_page(page("<b>").doc, ""), -1);
}

TEST(document_queries, a_server_is_unique_to_iframes_by_its_last_two_labels) {
    const page p("<iframe src=http://one.example><iframe src=http://www.two.example><iframe src=http://a.b.three.test>"
                 "<iframe src=http://four><iframe src=http://four><iframe src=relative>"
                 "<a href=http://none.example><a href=http://two.example/four><img src=http://c.three.test.invalid>");
    std::string answers;
    for (const url_object& url : urls(p.doc))
        answers += is_server_string_uniq_to_iframes(p.s, url) ? 'y' : 'n';
    EXPECT_EQ(answers, "nynyynnnn");
}

TEST(document_queries, no_server_is_unique_when_the_host_refuses_memory) {
    page p("<iframe src=http://a.test><a href=http://other.test>");
    p.session.refuse_allocation(1);
    EXPECT_FALSE(is_server_string_uniq_to_iframes(p.s, *p.doc.url_list));
    EXPECT_EQ(p.host.status, TALMIRON_OUT_OF_MEMORY);
}

TEST(document_queries, an_ending_is_unique_to_iframes_unless_another_url_has_it) {
    const page p("<iframe src=http://a" + flat({510}) + "><a href=http://a" + flat({1251}) + "><a href=http://a.test>");
    EXPECT_TRUE(is_tld_uniq_to_iframes(p.s, tld_id::ending_510));
    EXPECT_FALSE(is_tld_uniq_to_iframes(p.s, tld_id::ending_1251));
    EXPECT_TRUE(is_tld_uniq_to_iframes(p.s, tld_id::none));
}

std::string times(std::size_t count, tree_id id) {
    std::string text;
    while (count-- > 0)
        text += kw({id});
    return text;
}

bool holds_for(bool (&family)(const scan&), const std::string& script, stand_in::options options = {}) {
    page p = script_file(script, std::move(options));
    p.doc.script_keyword_hits = strs_search_in_tree(p.doc.script_text, *engine().keywords.keyword_tree, p.pool);
    return family(p.s);
}

TEST(classifiers, document_families) {
    const stand_in::options large{.claimed_size = 100'001};
    EXPECT_TRUE(holds_for(is_ndb, kw({119, 118, 908, 917}), large));
    EXPECT_FALSE(holds_for(is_ndb, kw({119, 118, 908}), large));
    EXPECT_FALSE(holds_for(is_ndb, kw({119, 118, 908, 917}), {.claimed_size = 100'000}));
    EXPECT_TRUE(holds_for(is_ndb, "", {.name = "a" + flat({1338})}));

    EXPECT_TRUE(holds_for(is_cran, times(31, 1485) + times(31, 118), large));
    EXPECT_FALSE(holds_for(is_cran, times(30, 1485) + times(31, 118), large));
    EXPECT_FALSE(holds_for(is_cran, times(31, 1485) + times(30, 118), large));
    EXPECT_FALSE(holds_for(is_cran, times(31, 1485) + times(31, 118)));

    EXPECT_TRUE(holds_for(is_ps, kw({1036, 1389})));
    EXPECT_TRUE(holds_for(is_ps, times(5, 1334) + times(4, 1335)));
    EXPECT_TRUE(holds_for(is_ps, times(21, 1336)));
    EXPECT_TRUE(holds_for(is_ps, times(21, 1386)));
    EXPECT_FALSE(
        holds_for(is_ps, times(2, 1036) + times(4, 1334) + times(3, 1335) + times(20, 1336) + times(20, 1386)));
}

TEST(classifiers, styles_that_hide) {
    const std::pair<std::string, bool> cases[] = {
        {flat({82, 343}), true},   {flat({80, 81}), true},     {flat({277, 278, 1271}), true}, {flat({82, 80}), false},
        {flat({277, 278}), false}, {flat({277, 1264}), false}, {flat({82, 343, 1484}), false},
    };
    for (const auto& [style, hides] : cases)
        EXPECT_EQ(page("<p style='" + style + "'>").doc.object_chain->style_invisible, hides) << style;
}

TEST(classifiers, kinds_of_text) {
    EXPECT_TRUE(is_marketing_string(flat({1046, 1176}), engine()));
    EXPECT_TRUE(is_marketing_string(flat({1187}), engine()));
    EXPECT_FALSE(is_marketing_string(flat({1187, 1176}), engine()));
    EXPECT_TRUE(is_security_string(flat({1177}), engine()));
    EXPECT_FALSE(is_security_string({}, engine()));

    const keyword_store& store = engine().keywords;
    EXPECT_EQ(htmlh_contains_url_part_of_crit_institution(flat({409, 396}), store), flat({396}).size());
    EXPECT_EQ(htmlh_contains_url_part_of_crit_institution2(flat({557}), store), flat({557}).size());
    EXPECT_EQ(htmlh_contains_url_part_of_crit_institution3(flat({839}), store), 0U);
}

TEST(classifiers, server_endings) {
    EXPECT_EQ(get_server_tld("a" + flat({1125}), engine()), tld_id::ending_1125);
    EXPECT_EQ(get_server_tld("a" + flat({1375}), engine()), tld_id::ending_1375);
    EXPECT_EQ(get_server_tld(flat({1375}), engine()), tld_id::none);
    EXPECT_EQ(get_server_tld("a" + flat({1375}) + "a", engine()), tld_id::none);

    const auto all_open = std::make_unique<flex_context>();
    h3_engine without_texts = engine();
    without_texts.keywords.flex = all_open.get();
    EXPECT_EQ(get_server_tld("www.example.test", without_texts), tld_id::none);
}

} // namespace
} // namespace talmiron::test

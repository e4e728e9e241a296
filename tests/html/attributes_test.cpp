#include <gtest/gtest.h>

#include "html/document/attribute_search.h"
#include "html/document/attribute_values.h"
#include "tests/support/fixtures.h"

namespace talmiron::test {
namespace {

// "-" for an absent text.
std::string shown(string_view text) {
    return std::string(present(text) ? text : "-");
}

std::string value_in(const std::string& html, attribute id) {
    return shown(attribute_text(*page(html).doc.object_chain, id));
}

TEST(attributes, values_are_found_and_delimited) {
    const std::pair<std::string, std::string> cases[] = {
        {"<p id=a b>", "a"},
        {"<p id = \"a 'b\">", "a 'b"},
        {"<p id=`a\"`>", "a\""},
        {"<p id='a\\'b'>", "a\\'b"},
        {"<p id='a>b'>", "a>b"},
        {"<p id='a><b>", "a><b>"},
        {"<p id=a\\ b\"c>", "a\\ b"},
        {"<p id a>", "a"},
        {"<p id=>", ""},
        {"<p id>", "-"},
        {"<p xid=a data-id=b idx=c id=d id=e>", "d"},
        {"<p title='x'id=a>", "a"},
        {"<p title='x id=a'>", "a"},
        {"<p title='x> id=a'>", "-"},
        {"<p id='&#65;&#10;b&#32; c'>", "ab c"},
        {"<p id=&#0;>", ""},
    };
    for (const auto& [html, expected] : cases)
        EXPECT_EQ(value_in(html, attribute::id), expected) << html;
}

TEST(attributes, each_tag_has_its_own) {
    EXPECT_EQ(value_in("<object src=a data=b>", attribute::src), "-");
    EXPECT_EQ(value_in("<object src=a data=b>", attribute::data), "b");
    EXPECT_EQ(value_in("<td rows=1 rowspan=2>", attribute::rowspan), "2");

    const page p("<img lowsrc=c dynsrc=b src=a>");
    std::string order;
    for (const url_object& url : urls(p.doc)) {
        order += url.value;
        EXPECT_EQ(std::pair(url.tag_id, url.attribute_id), std::pair(tag::img, attribute::src));
    }
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(attribute_url(*p.doc.object_chain, attribute::dynsrc), p.doc.url_list->next);
}

TEST(attributes, only_a_hundred_words_with_one_first_byte_count) {
    std::string words;
    for (int count = 0; count < 99; ++count)
        words += " ixy";
    EXPECT_EQ(value_in("<p" + words + " id=a>", attribute::id), "a");
    EXPECT_EQ(value_in("<p i" + words + " id=a>", attribute::id), "-");
    EXPECT_EQ(value_in("<p i" + words + " title=a>", attribute::title), "a");
}

TEST(attributes, values_use_up_the_length_of_the_tag) {
    // The tag has 18 bytes. Its name, "id" and a value of 10 bytes leave just the room for "title".
    EXPECT_EQ(value_in("<p title=a id = '>" + filler(9) + "'", attribute::title), "a");
    EXPECT_EQ(value_in("<p title=a id = '>" + filler(10) + "'", attribute::title), "-");
}

TEST(attributes, a_look_up_can_start_later_and_do_without_a_value) {
    const string_view text = "<p x=1 x=2 y>";
    tag_index index(text, text.size(), tag::p, 1);
    EXPECT_EQ(shown(htmlh_look_for_attr(index, "x", 3, false)), "1");
    EXPECT_EQ(shown(htmlh_look_for_attr(index, "x", 4, false)), "2");
    EXPECT_EQ(shown(htmlh_look_for_attr(index, "x", 8, false)), "-");
    EXPECT_EQ(shown(htmlh_look_for_attr(index, "y", 1, false)), "-");
    EXPECT_EQ(shown(htmlh_look_for_attr(index, "y", 1, true)), "no_value");
}

TEST(attributes, a_raw_value_is_normalised_and_decoded) {
    workspace space;
    EXPECT_EQ(normalise_attribute(" A\t\n&#66;&#13;c", space.pool), "a bc");
    EXPECT_FALSE(present(normalise_attribute({}, space.pool)));
}

TEST(attributes, sizes_fall_into_classes) {
    using enum size_class;
    const std::tuple<std::string, std::int32_t, size_class> cases[] = {
        {"", -1, absent},
        {"0", 0, zero},
        {"%", 0, zero},
        {"2", 2, tiny},
        {"-5", -5, tiny},
        {"2%", 2, ordinary},
        {"3px", 3, ordinary},
        {"100", 100, ordinary},
        {"100%", 100, full},
        {"abc", -1, not_a_number},
        {"0px", -1, not_a_number},
        {"4294967297", 2147483647, ordinary},
    };
    for (const auto& [value, number, kind] : cases) {
        const page p("<iframe width='" + value + "'><iframe height='" + value + "'>");
        const html_object& wide = *p.doc.object_chain;
        EXPECT_EQ(std::tuple(wide.width, wide.width_class, wide.height), std::tuple(number, kind, -1)) << value;
        EXPECT_EQ(std::pair(wide.next->height, wide.next->height_class), std::pair(number, kind)) << value;
    }
}

page link_to(const std::string& url) {
    return page("<a href=\"" + url + "\">");
}

TEST(urls, are_split_into_parts) {
    // Server, path, file, extension, stem and query.
    const std::pair<std::string, std::string> cases[] = {
        {"http://host/a/b.c?d=e/f", "host|/a|b.c|c|b|d=e/f"},
        {"ftp://host/a/", "host|/a|-|-|-|-"},
        {"http://host//", "host|/|-|-|-|-"},
        {"http://host/a.b.c", "host|-|a.b.c|b.c|a|-"},
        {"http://host/.?", "host|-|.|||-"},
        {"http://host/a?b?c", "host|-|a|-|a|b?c"},
        {"http://host?q=/", "host|-|-|-|-|q=/"},
        {"http::\\/u@ho\\st", "u@ho\\st|-|-|-|-|-"},
        {"http://", "-|-|-|-|-|-"},
        {"mhtml:file://c:/x!y", "file:|//c:|x!y|-|x!y|-"},
        {"res://host/a", "-|-|-|-|-|-"},
        {"", "-|-|-|-|-|-"},
        {"/x", "-|-|x|-|x|-"},
        {"foo.html", "-|foo.html|-|-|-|-"},
        {"f.php?x", "-|-|f.php|php|f|x"},
        {"http://%2561%2f%252f/b%252ec?%2564", "a|//|b.c|c|b|d"},
        {"http://a%00b/%2500?c%2500d", "ab|-|-|-|-|cd"},
    };
    for (const auto& [text, expected] : cases) {
        const page p = link_to(text);
        const url_object& url = *p.doc.url_list;
        std::string parts = shown(url.server);
        for (const string_view part : {url.path, url.file, url.extension, url.file_stem, url.query})
            parts += "|" + shown(part);
        EXPECT_EQ(parts, expected) << text;
    }
}

TEST(urls, keep_each_stage_of_decoding) {
    const page p = link_to("http://&#97; %42<!-- -->" + flat({510}));
    const url_object& url = *p.doc.url_list;
    EXPECT_EQ(url.raw_value, "http://&#97; %42<!-- -->" + flat({510}));
    EXPECT_EQ(url.value, "http://a %42<!-- -->" + flat({510}));
    EXPECT_EQ(url.normalized_url, "http://aB" + flat({510}));
    EXPECT_EQ(attribute_text(*p.doc.object_chain, attribute::href), url.value);
    EXPECT_EQ(url.tld, tld_id::ending_510);
    EXPECT_TRUE(url.server_has_url_encoding);
}

TEST(urls, have_a_scheme_and_may_carry_script) {
    const std::tuple<std::string, scheme, std::optional<script_kind>> cases[] = {
        {"%48ttp://a", scheme::http, {}},
        {"a/b", scheme::none, {}},
        {"c:/a", scheme::other, {}},
        {"httpx://a", scheme::other, {}},
        {"java%00 script:a", scheme::javascript, script_kind::javascript_url},
        {"view-source:http://a", scheme::view_source, {}},
        {"jar:javascript:a", scheme::jar, script_kind::javascript_url},
        {"mocha:a", scheme::mocha, script_kind::mocha_url},
        {"livescript:a", scheme::livescript, script_kind::livescript_url},
    };
    for (const auto& [text, id, kind] : cases) {
        const page p = link_to(text);
        EXPECT_EQ(p.doc.url_list->scheme, id) << text;
        EXPECT_EQ(p.doc.script_list ? std::optional(p.doc.script_list->kind) : std::nullopt, kind) << text;
    }
}

} // namespace
} // namespace talmiron::test

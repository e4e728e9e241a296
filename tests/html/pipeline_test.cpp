// What the pipeline leaves besides single findings: content flags, the order of hits, the score and the URL report.
#include <gtest/gtest.h>

#include <ctime>
#include <random>

#include "html/analysis/analyses.h"
#include "html/analysis/pipeline.h"
#include "html/analysis/score.h"
#include "html/analysis/url_report.h"
#include "script/terms/actions.h"
#include "tests/support/fixtures.h"

namespace talmiron::test {
namespace {

using stand_in::reported_url;
using std::string;

// `count` tags, each with a number of its own between the two halves.
string numbered(std::size_t count, const string& front, const string& back) {
    // Counting from 100000 keeps the numbers at six digits, so none is the beginning of another
    // and a search for one cannot hit a longer one.
    string tags;
    for (std::size_t i = 0; i < count; ++i)
        tags.append(front).append(std::to_string(100000 + i)).append(back);
    return tags;
}

TEST(pipeline, notes_active_content) {
    // Flags are compared as a whole, so an extra one fails as well. A class id counts only from
    // its start: an x before it leaves just content_object, and of two in a row only the first is
    // noted.
    const std::pair<string, std::uint32_t> cases[] = {
        {"<p><a href=a><td background=b>", 0},
        {"</script>", content_script_element},
        {"<a href=vbscript:x>", content_script_url},
        {"<table background=" + flat({374}) + ">", content_script_url},
        {"<meta content=" + flat({376}) + ">", content_script_url},
        {"<object classid=x" + flat({30}) + ">", content_object},
        {"<object classid=" + flat({30, 150}) + ">", content_object | content_classid_30},
        {"<object classid=" + flat({150}) + "><applet code=" + flat({151}) + ">",
         content_object | content_classid_150 | content_classid_31},
        {"<body onunload=x>", content_event_handler},
        {"<style>" + kw({242}), content_style_keyword},
        // Of a closing tag only its event handlers count.
        {"</td background=" + flat({352}) + "></table background=" + flat({374}) + "></body background=" + flat({376}) +
             "></meta content=" + flat({377}) + "></applet code=" + flat({151}) + ">",
         0},
        {"</object classid=" + flat({30}) + ">", content_object},
        {"</body onunload=x>", content_event_handler},
    };
    for (const auto& [html, flags] : cases) {
        const page p(html);
        htmlh_analyze_tree(p.s);
        EXPECT_EQ(p.doc.content_flags, flags) << html;
    }

    // A script file gives no content flags, although the parser turns it into a script element.
    const page p = script_file("x");
    htmlh_analyze_tree(p.s);
    EXPECT_EQ(p.doc.content_flags, 0U);
}

TEST(pipeline, hits_follow_the_order_of_the_analyses_and_not_of_the_page) {
    const page p("</html><script language=javascript.encode charset=a src=http://b.example></script>"
                 "<img src=view-source:a><body><iframe width=1 height=1 src=http://a.example></iframe><p style=" +
                 kw({284}) + "><form action=http://b.example><a href=http://c.example><input></a>");
    htmlh_analyze_tree(p.s);
    std::vector<std::uint32_t> ids = p.hit_ids();
    // Leaves only ids up to 10000. Those expected below follow neither the page nor the size of
    // the id, so moving an analysis within the pipeline shows up here.
    std::erase_if(ids, [](std::uint32_t id) { return id > 10000; });
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{170, 254, 264, 326, 186, 202}));
}

TEST(pipeline, encoded_script_takes_up_the_marker_of_the_script_analysis) {
    const page p("<script language=jscript.encode>");
    check_script_elements(p.s);
    EXPECT_FALSE(p.has_hit(337));
    // Hit 337 depends on a marker that must be there before this check runs. The first call, on
    // the same page, shows that the element alone is not enough.
    add_marker(p.s, 336);
    check_script_elements(p.s);
    EXPECT_TRUE(p.has_hit(337));
}

TEST(pipeline, asks_the_host_about_origin_and_switch_off) {
    // Builds a new page for each question, so no flag is carried over from the last one.
    const auto flagged = [](const string& html, const stand_in::options& options, std::size_t word,
                            std::uint32_t mask) {
        const page p(html, options);
        htmlh_analyze_tree(p.s);
        return p.has_flag(word, mask);
    };
    const string object = "<object classid=a codebase=b>";
    EXPECT_TRUE(flagged(object, {.level = -1, .origin = stand_in::chm_container()}, 17, 0x40000000));
    EXPECT_FALSE(flagged(object + "<title>", {.origin = stand_in::chm_container()}, 17, 0x40000000));
    EXPECT_FALSE(flagged(object, {}, 17, 0x40000000));

    const string store = "<div><textarea id=a style=" + flat({81, 80}) + "></textarea><script>x";
    EXPECT_TRUE(flagged(store, {}, 20, 0x40));
    // Same page as above; only the host's list of what is disabled differs, so that alone removes
    // the flag.
    EXPECT_FALSE(flagged(store, {.disabled = {35}}, 20, 0x40));
}

TEST(pipeline, finds_a_body_id_in_any_batch) {
    // Each body with an id is followed by one without, so ids and bodies do not count up together.
    const string bodies = numbered(20000, "<body id=", "><body>");
    // Looks for the first id, the two on either side of 8192 ids, the last one and one that no
    // body has.
    for (const auto& [id, found] :
         {std::pair{"100000", true}, {"108191", true}, {"108192", true}, {"119999", true}, {"120000", false}}) {
        const page p(bodies + "<script>" + flat({349}) + id + flat({350}));
        check_bodies(p.s);
        EXPECT_EQ(p.has_flag(0, 0x10000), found) << id;
    }
}

// Long ids fill a batch with their bytes long before their number does.
TEST(pipeline, finds_a_long_body_id_in_any_batch) {
    // The ids share 900 bytes and differ only in their last six, so 1500 of them come to 1,359,000
    // bytes.
    const string front(900, 'a');
    const string bodies = numbered(1500, "<body id=" + front, ">");
    for (const auto& [id, found] : {std::pair{"100000", true}, {"101499", true}, {"101500", false}}) {
        const page p(bodies + "<script>" + flat({349}) + front + id + flat({350}));
        check_bodies(p.s);
        EXPECT_EQ(p.has_flag(0, 0x10000), found) << id;
    }
}

TEST(score, sums_hits_and_weighted_flags) {
    const page p("");
    // This flag has no weight: the score stays 0 until the next two steps.
    set_flag(p.s, 18, 0x800000);
    EXPECT_EQ(calc_points(p.doc), 0);
    set_flag(p.s, 26, 0x80 | 0x800 | 0x2000);
    add_evidence(p.s, 1, detection::injected, 7);
    EXPECT_EQ(calc_points(p.doc), 137);
    // The score is worked out afresh on each call, so whitelisting after the evidence still brings
    // 137 down to 0.
    whitelist(p.s, 2, 0x1);
    EXPECT_EQ(calc_points(p.doc), 0);
}

TEST(score, is_void_for_a_whitelisted_page) {
    const string encoded = "<script language=javascript.encode></script>";
    // The same meta tag without name=a does not whitelist the page, so the first mark below works
    // only through its name.
    EXPECT_GE(htmlh_analyze_tree(page(encoded + "<meta content=" + flat({416}) + ">").s), 100);
    for (const string& mark : {"<meta name=a content=" + flat({416}) + ">", "<html " + flat({418}) + ">",
                               "<img src=http://" + flat({391}) + ">"}) {
        EXPECT_EQ(htmlh_analyze_tree(page(encoded + mark).s), 0) << mark;
        // Inserting a slash behind the "<" makes a closing tag of the mark, which must not
        // whitelist anything.
        EXPECT_GE(htmlh_analyze_tree(page(encoded + string(mark).insert(1, "/")).s), 100) << "a closing " << mark;
    }
}

TEST(url_report, lists_each_source_once_with_what_its_iframes_showed) {
    // The two iframes with source x:a share one entry that unites their flags, placed where the
    // source first appeared. An empty source gets an entry, whereas a missing one, the closing tag
    // and flat({2211}) get none.
    const page p("<iframe src=x:a width=0 height=0 style=s></iframe><html><iframe src=b><iframe src=x:a height=2>"
                 "<iframe src=''><iframe></iframe src=c><iframe src=" +
                 flat({2211}) + "><iframe src=" + flat({977}) +
                 "><body><iframe width=1% height=1% src=http://a.example>");
    htmlh_analyze_tree(p.s);
    EXPECT_EQ(p.session.seen.reports, 1U);
    EXPECT_EQ(p.session.seen.urls, (std::vector<reported_url>{
                                       {"x:a", URL_SOURCE_IFRAME, IFRAME_HIDDEN | IFRAME_BEFORE_PAGE | IFRAME_TINY},
                                       {"b", URL_SOURCE_IFRAME, 0},
                                       {"", URL_SOURCE_IFRAME, 0},
                                       {flat({977}), URL_SOURCE_IFRAME, IFRAME_MARKED_SOURCE},
                                       {"http://a.example", URL_SOURCE_IFRAME, IFRAME_TINY},
                                   }));
}

TEST(url_report, needs_a_source_and_a_host_that_listens) {
    // The first page has an iframe without source and a link, and neither makes a report. The
    // second has a source, but its host withholds the report interface.
    for (const page& p :
         {page("<iframe><a href=a>"), page("<iframe src=a>", {.withheld = {stand_in::offer::report_interface}})}) {
        htmlh_analyze_tree(p.s);
        EXPECT_EQ(p.session.seen.reports, 0U);
    }
}

// Without buckets, with few for many texts, and with plenty.
TEST(url_report, agrees_with_a_walk_of_the_list) {
    constexpr std::size_t bucket_counts[] = {0, 4, 5000};
    for (const std::size_t buckets : bucket_counts) {
        std::mt19937 random(1); // NOLINT(cert-msc32-c,cert-msc51-cpp)
        const page p("");
        url_report_index index = make_url_report_index(p.s, buckets);
        std::vector<reported_url> expected;
        for (int i = 0; i < 5000; ++i) {
            // Up to six bytes out of three allow 1 + 3 + 9 + ... + 729 = 1093 texts, so 5000 draws
            // repeat many of them. That also makes 4 buckets crowded and 5000 more than enough.
            string text(random() % 7, '\0');
            std::ranges::generate(text, [&] { return "aA\xE4"[random() % 3]; });
            // One random bit goes to the source flags and all the others to the attribute flags,
            // so swapped or lost flags would show.
            const std::uint32_t flag = 1U << random() % 32;
            add_to_url_report(p.s, index, text, flag, ~flag);
            // An exact comparison keeps "a" and "A" apart, and appending new texts keeps the order
            // of first appearance, which the report has to match.
            auto known = std::ranges::find(expected, text, &reported_url::text);
            reported_url& entry = known == expected.end() ? expected.emplace_back(reported_url{text}) : *known;
            entry.source_flags |= flag;
            entry.attribute_flags |= ~flag;
        }
        report_urls(p.doc.url_report, p.host);
        EXPECT_EQ(p.session.seen.urls, expected) << buckets << " buckets";
    }
}

TEST(pipeline, a_refused_allocation_shows_in_the_status) {
    // The bodies have ids 100000 to 102999, and the script names the last of them. The iframes
    // name 3001 different sources: a, repeated 3000 times, and the 3000 numbers.
    const string html = numbered(3000, "<body id=", "><iframe src=a>") + numbered(3000, "<iframe src=", ">") +
                        "<p style=abc><script>" + flat({349}) + "102999" + flat({350});
    for (std::size_t nth = 1;; ++nth) {
        page p(html);
        // Set only after the page is parsed, so the count starts with the requests of the
        // analysis.
        p.session.refuse_allocation(nth);
        htmlh_analyze_tree(p.s);
        // A refusal may pass without an error status only if nothing was lost by it, so the flag
        // and the full list must then be there.
        if (p.host.status == TALMIRON_OK) {
            EXPECT_TRUE(p.has_flag(0, 0x10000)) << nth;
            EXPECT_EQ(p.session.seen.urls.size(), 3001U) << nth;
        }
        // Ends once nth is beyond the last request, when each has been refused in its turn.
        if (p.session.seen.refusals == 0)
            break;
    }
}

// Measured against the parser's processor time, so that neither a sanitizer nor a busy machine moves the limit.
TEST(pipeline, floods_take_linear_time) {
    constexpr std::size_t many = 60000;
    const string long_text = filler(600000);
    // Most floods pair many tags with something that each tag could search again. Comparing 60,000
    // links with a form address of 600,000 bytes one by one would take 36 billion steps.
    const string floods[] = {
        numbered(many, "<iframe src=", ">"),
        numbered(many, "</html ", ">"),
        "<form action=http://" + long_text + ">" + numbered(many, "<a href=http://", "><input></a>"),
        numbered(many, "<body id=", ">") + "<script>" + flat({349}) + long_text,
        numbered(many, "<meta content=", "><script language=vscript>"),
        "<div>" + numbered(many, "<textarea style=" + flat({81, 80}) + " id=", ">") + "<script>" + long_text,
        "<html><head></head><body><div style=" + long_text + "><script></script>" +
            numbered(many, "<object classid=a type=b codebase=c id=", ">"),
    };
    for (const string& html : floods) {
        const std::clock_t start = std::clock();
        const page p(html, {.level = 4});
        // Splits the processor time, so parsing serves as the yardstick and only the analysis is
        // judged.
        const std::clock_t parsed = std::clock();
        htmlh_analyze_tree(p.s);
        // Allows the analysis about 50 times the parsing time. The comparison is strict, so
        // parsing must take at least one tick of the clock, which the size of the floods has to
        // ensure.
        EXPECT_LT((std::clock() - parsed) / 50, parsed - start) << html.substr(0, 60);
    }
}

} // namespace
} // namespace talmiron::test

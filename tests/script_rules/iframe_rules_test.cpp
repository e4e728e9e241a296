/*
 * Checks the iframe rules against small documents built by hand. The helpers assemble the markup,
 * and expect_rule turns each table row into a page of its own, runs the marker family over it and
 * compares whether the one hit under test is present. The tables set documents that fire beside
 * close variants that must not, so a failing row points at the condition that moved. Rows share
 * nothing but the prepared strings, so their order does not matter.
 */
#include "tests/script_rules/rule_cases.h"

namespace talmiron::test {
namespace {

std::string iframe(const std::string& source, const std::string& attributes = "width=1 height=1") {
    return "<iframe src=\"" + source + "\" " + attributes + "></iframe>";
}

std::string hiding_style() {
    return "style=\"" + flat({82, 343}) + "\"";
}

TEST(iframe_rules, a_flat_iframe_that_fills_an_inner_document) {
    const std::string inner = "<html>" + iframe("http://example.com/") + "</html>";
    expect_rule(10002, {
                           {"tags on both sides", "<p>" + inner + "<p>", true},
                           {"none before", inner + "<p>", false},
                           {"none after", "<p>" + inner, false},
                       });
}

TEST(iframe_rules, a_hidden_iframe_on_a_numeric_server) {
    expect_rule(10004, {
                           {"marked", iframe("http://192.0.2.1/" + flat({1247}), hiding_style()), true},
                           {"a named server", iframe("http://example.com/" + flat({1247}), hiding_style()), false},
                           {"half a style", iframe("http://192.0.2.1/" + flat({1247}), "style=" + flat({82})), false},
                       });
}

TEST(iframe_rules, a_tiny_iframe_that_leads_the_document) {
    const std::string numeric = "http://192.0.2.1/";
    // The size test takes 1 by 1 and 0 by 5, but neither 0 by 0 nor a missing height. One vetoing
    // URL in a second iframe is enough to silence the first.
    expect_rule(10005, {
                           {"alone", iframe(numeric), true},
                           {"after html, before another", "<html>" + iframe(numeric) + iframe("a.html"), true},
                           {"before other markup", iframe(numeric) + "<p>", false},
                           {"not first", "<p><html>" + iframe(numeric), false},
                           {"a marked name", iframe("http://example.com/" + flat({1260})), true},
                           {"vetoed by another URL", iframe(numeric) + iframe(flat({1632})), false},
                           {"0 by 5", iframe(numeric, "width=0 height=5"), true},
                           {"0 by 0", iframe(numeric, "width=0 height=0"), false},
                           {"no height", iframe(numeric, "width=1"), false},
                       });
}

TEST(iframe_rules, a_run_of_flattened_iframes) {
    const std::string one = iframe("a.html", "width=0 height=2");
    // The broken row holds four iframes, one more than a bare document needs, but the id splits
    // them into runs of one and two. A body raises the need from three to four.
    expect_rule(10006, {
                           {"three", times(3, one), true},
                           {"three in a body", "<body>" + times(3, one), false},
                           {"four in a body", "<body>" + times(4, one), true},
                           {"broken by an id", one + iframe("a.html", "width=0 height=2 id=a") + one + one, false},
                           {"in a table", "<table>" + times(4, one), false},
                       });
}

TEST(iframe_rules, a_document_of_two_hidden_pixels) {
    const std::string one = iframe("http://example.com/", "width=1 height=1 " + hiding_style());
    expect_rule(10007, {{"two", one + one, true}, {"one", one, false}, {"more", one + one + "<p>", false}});
    expect_rule(10007, {{"a low level", one + one, false}}, {.level = 1});
}

TEST(iframe_rules, the_edges_of_a_page) {
    const auto suspect = [](flat_ids marks) { return iframe("http://example.com/" + flat(marks)); };
    // A closing script tag counts as an edge here. Marks 2535 and 2534 spare the iframe only
    // together, while a link to the same server is enough by itself.
    expect_rule(10009, {
                           {"first", suspect({2283}) + "<p>", true},
                           {"last", "<p>" + suspect({2283}), true},
                           {"ends the body", "<p>" + suspect({2283}) + "</body>", true},
                           {"after a script", "</script>" + suspect({2283}) + "<p>", true},
                           {"in the middle", "<p>" + suspect({2283}) + "<p>", false},
                           {"half an exception", suspect({2283, 2535}), true},
                           {"a whole exception", suspect({2283, 2535, 2534}), false},
                           {"a server in use", suspect({2283}) + "<a href=\"http://example.com/\">", false},
                       });

    const std::string loader = "<iframe onload=" + flat({1684, 1685, 1686}) + "></iframe><p>";
    // Unlike for hit 10009 above, a closing script tag is no edge for this one, though a closing
    // row is.
    expect_rule(10111, {{"after a row", "</tr>" + loader, true}, {"after a script", "</script>" + loader, false}});
}

} // namespace
} // namespace talmiron::test

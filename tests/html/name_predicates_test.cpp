/*
 * Sorts short names and addresses into those a predicate accepts and those it rejects, with near
 * misses chosen to show where each rule ends. Most tests go through one helper that takes the
 * predicate as a function pointer. The others call functions that need a bound or return a
 * position.
 */
#include "html/text/file_names.h"
#include "html/text/url_predicates.h"

#include "engine/base/lists.h"

#include <gtest/gtest.h>

namespace talmiron {
namespace {

// Besides the two lists, it requires that the predicate rejects an absent text, so callers need
// not list that case.
void expect_sorts(bool (*predicate)(string_view), list_of<string_view> accepted, list_of<string_view> rejected) {
    for (const string_view text : accepted)
        EXPECT_TRUE(predicate(text)) << text;
    for (const string_view text : rejected)
        EXPECT_FALSE(predicate(text)) << text;
    EXPECT_FALSE(predicate({}));
}

TEST(url_predicates, encoding_counts_only_before_the_path) {
    // Even unfinished forms count, such as a bare "&#" or "%2z", but a percent sign with fewer
    // than two bytes after it does not. %0a and %80 are refused although they stand before the
    // path.
    expect_sorts(htmlh_server_contains_url_encoding,
                 {"http://%41.example/", "http://%41.example/%41", "h&#116;tp://example/", "a%2z", "&#"},
                 {"http://example/%41&#65;", "a/%41", "http://%0a%80/", "%4", "ab%"});
}

TEST(url_predicates, a_server_ending_must_start_before_the_bound) {
    // The dot of ".com" is at 7, so a bound of 8 admits it and a bound of 7 does not.
    EXPECT_TRUE(htmlh_is_servername("example.com", 8));
    EXPECT_FALSE(htmlh_is_servername("example.com", 7));
    EXPECT_TRUE(htmlh_is_servername_before_at("example.com@a.test", 11));
    // The only known ending here stands after the @ sign at 11, so it is out of reach.
    EXPECT_FALSE(htmlh_is_servername_before_at("example.gov@example.com", 11));
}

TEST(url_predicates, words_anywhere_in_the_text) {
    expect_sorts(htmlh_is_url, {"a://b", "example.org/x", "www.test"}, {"a://b c", "a.test", "a.gov"});
    // "form" is accepted because it contains "rm"; capitals are not matched.
    expect_sorts(shell_command_within, {"form", "chmod"}, {"RM", "list"});
    // 7 is the dot of ".com" with another label after it. An ending that closes the text, as in
    // the next line, is not reported.
    EXPECT_EQ(htmlh_find_subtld("a.org.b.com.test"), 7U);
    EXPECT_EQ(htmlh_find_subtld("example.com"), not_found);
}

TEST(file_names, executable_endings) {
    // The ending need not be last, but a question mark cuts off what follows it, so "a?b.exe"
    // fails. "a.batch.exe" fails too, although it does end in ".exe".
    expect_sorts(exe_ending_attached, {"a.exe", "a.bata", "a.pifz", "a.exe?x", "a.exe.txt"},
                 {"a.exeb", "a.exey", "a.EXE", "a?b.exe", "a.batch.exe", "a.exec.exe", "a.txt"});
    expect_sorts(exe_ending_within, {"a.pif.txt"}, {"a.exe"});
}

TEST(file_names, the_last_dot_decides) {
    // Script endings match in either case, whereas markup endings must be lowercase.
    expect_sorts(script_ending_attached, {"a.JS", "a.jsp", "a.txt.Vbs"}, {"a.js.txt", "js", "a.vb"});
    expect_sorts(markup_ending_attached, {"a.html", "a.css", "a.xml"}, {"a.HTML", "a.htm.gz"});
    expect_sorts(picture_ending_attached, {"a.jpg", "a.png", "a.gif?x"}, {"a.jpeg", "a.gif.exe"});
}

} // namespace
} // namespace talmiron

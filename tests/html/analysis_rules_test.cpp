// Each rule of the tree analyses on a small page that meets it, and on near misses. The whole pipeline runs.
#include <gtest/gtest.h>

#include "html/analysis/analyses.h"
#include "html/analysis/pipeline.h"
#include "tests/support/fixtures.h"

namespace talmiron::test {
namespace {

using std::string;

// A hit, or a bit of a flag word.
struct finding {
    // A rule number when mask is zero, otherwise the index of a flag word: {264} asks for hit 264,
    // {6, 0x20} for one bit of word 6.
    std::uint32_t number;
    std::uint32_t mask = 0;
};

// Replaces the first occurrence of from and no other, so in a page of repeated parts just the
// first one changes.
struct edit {
    string from, to;
};

// A page that must give the finding at lowest_level and must not give it one level below. Each
// near miss is one edit that must lose the finding.
struct rule_case {
    finding expected;
    int lowest_level;
    string html;
    std::vector<edit> near_misses = {};
};

// For findings that have no level below them to test. check skips its "too early" run for these.
constexpr int always = stand_in::lowest_level;

// Builds a fresh page for each question, so no hit or flag carries over from an earlier run.
bool finds(finding expected, const string& html, int level) {
    const page p(html, {.level = level});
    htmlh_analyze_tree(p.s);
    return expected.mask ? p.has_flag(expected.number, expected.mask) : p.has_hit(expected.number);
}

// Runs a page at its lowest level, then one level lower, then once for each near miss. Near misses
// run at the highest level, so that a missing finding is due to the edit and not to a level that
// is too low.
void check(const std::vector<rule_case>& cases) {
    for (const auto& [expected, level, html, near_misses] : cases) {
        // Names the page in the failure message, since the cases share the same few checks.
        SCOPED_TRACE(html);
        EXPECT_TRUE(finds(expected, html, level));
        EXPECT_FALSE(level > always && finds(expected, html, level - 1)) << "a level too early";
        for (const auto& [from, to] : near_misses) {
            const position at = html.find(from);
            // Guards against an edit that no longer fits its page, which would otherwise make
            // replace throw. A failure here leaves check, so the remaining cases of that call do
            // not run.
            ASSERT_NE(at, not_found) << from;
            // The edit works on a copy, so the next one starts from the unchanged page again.
            EXPECT_FALSE(finds(expected, string(html).replace(at, from.size(), to), stand_in::highest_level))
                << from << " became " << to;
        }
    }
}

string f(flat_id k) {
    return flat({k});
}

// times(3, "ab") gives "ababab", and a count of zero gives an empty string. The test comes before
// the decrement, so the unsigned count may wrap at the end without harm.
string times(std::size_t count, const string& text) {
    string all;
    while (count-- > 0)
        all += text;
    return all;
}

const string script = "<script>x</script>";
// Adds a link to the iframe's own server. Rules that use it must fall silent once the page refers
// to that server elsewhere too. It fits only pages that contain </iframe>.
const edit shared_server = {"</iframe>", "</iframe><a href=http://a.example/>"};

TEST(tree_rules, single_tags) {
    // Many rows turn the start tag into an end tag, to show that the same attributes there do not
    // count. Others probe a limit: the page with sixteen repeated end tags loses its flag when the
    // first is spoiled and fifteen remain, and the padded script loses its flag with a single dash
    // less.
    check({
        {{6, 0x20}, 3, "<a href=mocha:x>", {{"<a", "<a href=javascript:x><a"}}},
        {{6, 0x20}, 3, "<td background=" + f(377) + ">", {{"<td", "<table"}, {f(377), f(352)}, {"<td", "</td"}}},
        {{1, 0x800}, 2, "<span datasrc=%23x dataformatas=" + f(342) + ">", {{"%23", ""}, {"<span", "</span"}}},
        {{16, 0x40000000},
         3,
         "<p><meta http-equiv=" + f(40) + " content=" + f(315) + "://x>",
         {{"<p>", "<link>"}, {"://x", "://" + f(1115)}, {"://", ""}, {"<meta", "</meta"}}},
        {{2, 0x2000}, 2, "<embed pluginspage=javascript:x>", {{"pluginspage", "src"}, {"<embed", "</embed"}}},
        {{2, 0x2000}, 2, "<embed pluginspage=a;b>"},
        {{0, 0x8000},
         2,
         "<body onload='x " + f(44) + "'>",
         {{"x ", "x"}, {"x ", "_" + f(44) + " "}, {"<body", "</body"}}},
        {{0, 0x8000}, 2, "<body onload=" + f(44) + ">"},
        {{0, 0x10000},
         2,
         "<body id=ab><script>" + f(349) + "ab" + f(350),
         {{"id=ab", "id=a"}, {f(350), "</script><script>" + f(350)}, {"<body", "</body"}}},
        {{0, 0x10000}, 2, "<body id=" + filler(2000) + "><script>" + padded(f(349), 999), {{f(349) + "-", f(349)}}},
        {{3, 0x4}, always, "<applet code=" + f(151) + ">", {{"<applet", "</applet"}}},
        {{6, 0x400000},
         2,
         "</ " + flat({394, 392}) + ">" + times(16, "</ " + f(393) + "><p>"),
         {{f(393), ""}, {"<p>", "</ x>"}, {f(392), ""}}},
        {{0, 0x200}, 2, "<style>@*" + f(53), {{"*", ""}}},
        {{13, 0x1}, 3, "<html></html><p><iframe></html>", {{"</html>", ""}}},
        {{1, 0x10000}, 2, "<img dynsrc=" + f(357) + ">", {{"dynsrc", "src"}, {"<img", "</img"}}},
    });
}

TEST(tree_rules, form_fields) {
    // Left open, so the text that a row appends comes straight after the tag. Three characters are
    // enough for flag 0x400 of word 8, two are not.
    const string field = "<textarea id=a style=" + flat({343, 33}) + ">";
    // One page meets two rules. The row for 0x1 varies the value and the tag, the row for 0x2
    // takes away one of the styles.
    const string input =
        "<input type=" + f(353) + " value=" + f(59) + " style=" + flat({354, 355, 356, 61, 62, 65}) + ">";
    // In the row for 142 the first edit takes one character off a value of 101, so a value of 100
    // is already too short.
    check({
        {{20, 0x40},
         always,
         "<html></html><html><div><textarea id=a style=" + flat({81, 80}) + "></textarea>" + script,
         {{"<div>", "<div></html>"},
          {"<div>", "<div><p>"},
          {">x<", "><"},
          {">x<", ">" + f(2017) + "<"},
          {"</textarea>", ""},
          {"<textarea", "</textarea"}}},
        {{8, 0x400}, always, script + field + "abc", {{"abc", "ab"}, {script, ""}, {"id=a", ""}}},
        {{9, 0x800}, always, script + field + f(456), {{f(456), flat({456, 1227})}}},
        {{11, 0x20}, always, "<option value=" + f(507) + ">", {{"<option", "</option"}}},
        {{0, 0x1}, 2, input, {{" value", "x value"}, {"value=", "value=x"}, {"<input", "</input"}}},
        {{0, 0x2}, 2, input, {{f(62), ""}}},
        {{142},
         always,
         "<input id=a type=" + f(80) + " value=" + filler(101) + "><script>" + f(1667),
         {{"=-", "="}, {"<script>", "<script>" + f(2540)}, {"<input", "<form><input"}, {"<input", "</input"}}},
    });
}

// A host can count its calls: a rule that is told for each tag asks once for each tag that it reaches.
TEST(tree_rules, rules_for_each_tag_ask_the_host_for_each) {
    const page from_help(script + "<object><object></object>", {.origin = stand_in::chm_container()});
    // Calls one analysis instead of the whole tree pass, so that others do not add to the count.
    // The two start tags ask once each, and the end tag does not ask.
    analyze_objects(from_help.s);
    EXPECT_EQ(from_help.session.seen.count(stand_in::query::describe_container), 2U);

    const string field = "<textarea id=a style=" + flat({81, 80}) + "></textarea>";
    // The third textarea has no style and drops out before the question about rule 35, so the
    // count stays at two.
    const page fields("<div>" + field + field + "<textarea id=b></textarea>" + script);
    check_textareas(fields.s);
    EXPECT_EQ(fields.session.seen.count({stand_in::query::is_hit_locked, 35}), 2U);

    const string input = "<input id=a type=" + f(80) + " value=" + filler(101) + ">";
    // Both inputs meet rule 142, and the second must ask again although the first has already met
    // it.
    const page inputs(input + input + "<script>" + f(1667));
    check_inputs(inputs.s);
    EXPECT_EQ(inputs.session.seen.count({stand_in::query::is_hit_locked, 142}), 2U);
}

TEST(tree_rules, script_elements) {
    // The language must match in full: "encoded" is no longer "encode". Flag 0x40000000 of word 6
    // has two rows because the meta content may come before or after the script, and there even an
    // end tag's content counts. In the row for 166, %61 is an escaped letter a in the server name.
    check({
        {{262}, 2, "<script language=VBScript.Encode>", {{"<script", "</script"}}},
        {{263}, 0, "<script language=jscript.encode>", {{"encode", "encoded"}, {"<script", "</script"}}},
        {{264}, always, "<script language=javascript.encode>", {{"<script", "</script"}}},
        {{6, 0x40000000},
         always,
         "<meta content=x><script language=vscript>",
         {{"=x", "=" + f(2426)}, {"<script", "</script"}}},
        {{6, 0x40000000}, always, "<script language=vscript></meta content=x>", {{"=x", "=" + f(2426)}}},
        {{9, 0x10},
         always,
         "<script src=http://a.example/b.exe?c>",
         {{"?c", "?c.js"}, {"?c", "?" + f(2480)}, {"http://", ""}, {"<script", "</script"}}},
        {{166},
         always,
         "<script src=http://%61.example/b>",
         {{"/b", "/" + f(1113)}, {"http:", "what:"}, {"<script", "</script"}}},
    });
}

TEST(tree_rules, links_and_styles) {
    // Rules 168 and 170 need two different servers, so making both names equal loses the hit. Rule
    // 169 needs a link of at least three characters: "abc" gives it, "ab" does not.
    check({
        {{168},
         2,
         "<a href=https://a.example><table><tr><td><a href=http://b.example>",
         {{"b.example", "a.example"}, {"<tr>", "</tr>"}, {"https", "ftp"}, {"<a", "</a"}}},
        {{169}, 3, "<a href=abc><iframe>", {{"abc", "ab"}}},
        {{170},
         2,
         "<img><form action=http://b.example></form><p><a href=http://a.example><input></a>",
         {{"<p>", "<img>"}, {"<p>", "<form>"}, {"b.example", "a.example"}, {"</a>", "<a>"}}},
        {{254}, 2, "<style>/**/" + kw({284}) + "*/", {{"/**/", "/*"}}},
        {{6, 0x20}, 2, "<p style=" + kw({244}) + ">"},
    });
}

TEST(tree_rules, objects) {
    const auto with_classid = [](flat_id k) { return "<object classid=" + f(k) + ">"; };
    // Used by two rows that differ in where the head stands, before the body or inside it, and
    // that expect different flags for it.
    const string div_and_object =
        "<div style=" + f(32) + "><object id=a type=b codebase=c classid=" + f(994) + ">" + script;
    // The padded page sits at the upper limit of its rule, so one more dash loses the flag.
    // Replacing three dashes by <a> keeps the length, which leaves the extra tag as the sole
    // reason for that miss.
    check({
        {{0, 0x1000}, 2, "<object data=a>", {{">", " type=b>"}, {"<", "</"}}},
        {{17, 0x10000}, 3, with_classid(1065), {{">", f(1724) + ">"}}},
        {{17, 0x80000},
         2,
         padded("<object classid=a width=1 height=1 codebase=b>", 299),
         {{"-", "--"}, {"---", "<a>"}}},
        {{11, 0x40}, 3, with_classid(508)},
        {{15, 0x400000}, 2, "<object classid=" + f(976) + " id=" + f(279) + ">"},
        {{16, 0x800000}, always, "<html><head></head><body>" + div_and_object, {{f(32), "x"}, {"<object", "</object"}}},
        {{16, 0x1000000}, always, "<html><body><head></head>" + div_and_object, {{script, ""}}},
        {{16, 0x100000},
         always,
         "<object classid=a id=" + f(279) + "x>" + script,
         {{" id=", " id=x"}, {" id", " codebase=" + f(1108) + " id"}}},
        {{329},
         0,
         "<html><object classid=a type=" + f(484) + "x><p>",
         {{"<p>", "<param>"}, {"<html>", "</html>"}, {" type", " id=b type"}}},
        {{8, 0x40000}, always, with_classid(445)},
        {{9, 0x400000}, 2, with_classid(463)},
        {{9, 0x800000}, 2, with_classid(464)},
        {{9, 0x1000000}, 2, with_classid(465)},
        {{26, 0x2000}, 3, with_classid(423)},
        {{26, 0x800}, 2, with_classid(194)},
        {{26, 0x4}, 2, with_classid(195)},
        {{0, 0x10}, 2, "<object type=" + f(358) + ">"},
        {{3, 0x8000}, 2, "<object classid=" + f(150) + " style=" + flat({80, 81}) + ">"},
        {{8, 0x2000000}, 2, "<object codebase=c:x>", {{"c:", "cc:"}}},
        {{11, 0x1}, always, "<html><body><br><img src=" + flat({505, 506}) + "><br><br></body></html>", {{"<br>", ""}}},
    });
}

TEST(tree_rules, iframes_by_size) {
    // The tag is left open so that rows can append attributes before they close it. Rule 338 holds
    // for this size and is lost at a width of 2.
    const string pixel = "<iframe width=1 height=1 src=http://a.example/b.jpg";
    // Also left open, and it ends inside the address: whatever a row appends first continues the
    // path. The border is written 00 because one row turns exactly that into 10.
    const string zeros = "<iframe width=0 height=0 marginwidth=0 marginheight=0 frameborder=00 src=http://a.example/";
    // Does the work of shared_server for pages without </iframe>, where that edit would find
    // nothing to replace. The link goes in front of the first tag instead.
    const edit shared_before = {"<", "<a href=http://a.example/><"};
    // The name of 1001 characters is one over the limit, and the edit brings it down to 1000. The
    // row for 321 needs both small iframes: emptying the second one's address loses the hit.
    check({
        {{15, 0x2}, 2, "<iframe src=a width=9 height=9 alt=b style='" + flat({81, 80}) + "'>", {{f(80), " " + f(80)}}},
        {{15, 0x80000000}, 2, "<iframe src=" + f(979) + ">", {{"<", "</"}}},
        {{2, 0x1}, 2, "<iframe name=" + filler(1001) + ">", {{"-", ""}}},
        {{335},
         0,
         "<iframe width=0 height=0 style=a src='x:b'></iframe><html>",
         {{"x:b", "b"}, {"x:b", "x:a + b"}, {"<html>", "</html>"}}},
        {{338}, 0, pixel + " style=" + f(1019) + ">", {{"b.jpg", f(2313)}, {"width=1", "width=2"}}},
        {{324},
         0,
         "<p><iframe width=1 height=1 style=a src=http://192.0.2.1/>",
         {{"<p>", ""}, {"192", "x"}, {" style", " id=a style"}}},
        {{326}, 0, "<body>" + pixel + "></iframe>", {shared_server, {"<body>", "<p>"}, {" src", " style=a src"}}},
        {{330}, always, pixel + " alt=a></iframe>", {shared_server, {"<", "<p><"}, {"alt", "frameborder=0 alt"}}},
        {{327},
         0,
         "<p>" + zeros + ">",
         {shared_before, {"<p>", ""}, {"/>", "/><p>"}, {"marginwidth=0", "marginwidth=00"}}},
        {{328}, 2, "<body>" + zeros + ">", {shared_before, {"/>", "/" + f(899) + ">"}, {"=00", "=10"}}},
        {{321}, 0, pixel + "><p><iframe src=c height=1 width=1>", {{"<p>", ""}, {".jpg", ".png"}, {"src=c", ""}}},
    });
}

TEST(tree_rules, iframes_by_place) {
    // Starts with the bracket that closes the iframe's tag, so the strings built with it stay open
    // until then.
    const string end = "></iframe></body>";
    const string escaped = "<iframe src=http://%61.example/";
    // The height is deliberately not a number. Rule 138 needs the attribute to be there, since
    // removing it loses the hit, and it needs the width to be 4, not 5.
    const string after_page = "</html><iframe width=4 height=x src=http://" + f(1754) + f(510) + ">";
    // Two rules share this page at different levels: 148 holds from level 0 and 147 from level 2.
    const string small = "<iframe width=4 height=4 frameborder=0 src=http://" + f(1883) + f(1251) + "/x" + end;
    const string styled = "<iframe frameborder=0 height=4 style=" + f(2155) + " src=http://%61" + f(1251) + end;
    const edit named = {"<iframe", "<iframe name=a"};
    // The added link goes to another server with the same ending, so these rules must compare the
    // end of the name and not the whole name.
    const edit shared_ending = {"</body>", "</body><a href=http://b" + f(1251) + ">"};
    // Sizes are probed at their limits: a height of 2 gives rule 136 and 3 does not, while 148 and
    // 152 accept 4 and refuse 5.
    check({
        {{340},
         0,
         "<iframe width=1 height=1 style=a src=http://" + f(1162) + end,
         {named, {"</iframe>", "<p>"}, {"http", "https"}}},
        {{15}, 0, "<iframe style=" + f(32) + " src=http://" + f(1249) + end, {{" src", " width=1 src"}}},
        {{71}, 0, escaped + " style=a" + end, {{"%61", "a"}, {"style", "class"}}},
        {{136}, 2, escaped + " width=0 height=2" + end, {{"=2", "=3"}, {" width", " style=a width"}}},
        {{137}, 0, escaped + " width=9 height=9 frameborder=1" + end, {{"/ ", "/" + f(1974) + " "}}},
        {{138}, 0, after_page, {named, {"=4", "=5"}, {"height=x", ""}, {"</html>", "<html>"}, {f(510), f(1252)}}},
        {{139}, 0, after_page, {{f(1754), "a"}}},
        {{147}, 2, small, {shared_ending, {"/x", "/" + f(1884)}, {"</body>", "<body>"}}},
        {{148}, 0, small, {shared_ending, {f(1883), "a"}, {"height=4", "height=5"}}},
        {{151}, 2, styled, {{"height", "width"}, {"</iframe></body>", ""}, {"%61", "a"}}},
        {{152}, 0, styled, {{"=4", "=5"}, {"frameborder=0", ""}}},
    });
}

TEST(tree_rules, servers) {
    const auto iframe_at = [](const string& server) { return "<iframe src=http://" + server + "/>"; };
    // Changes the first iframe alone. In the row for 174 that leaves one of two, which is too few
    // for the rule.
    const edit as_image = {"<iframe", "<img"};
    // Digits are counted: example123.la gives 173 and example12.la does not. For rule 172 a single
    // example123.cn is a miss, but two of them hit. Rule 176 wants an unusual port, so 80, 443,
    // none at all and 80801, which is beyond the highest port 65535, are misses. With "1@b" the
    // colon belongs to the user part and there is no port.
    check({
        {{171},
         always,
         iframe_at("example123.cnx"),
         {as_image, {"123", "12"}, {".cnx", ".cnxy"}, {"example", f(574)}, {"example", f(2507)}}},
        {{172}, always, iframe_at("example12.cn"), {{"12", "123"}, {"example", f(2516)}}},
        {{172}, always, times(2, iframe_at("example123.cn"))},
        {{173}, 3, iframe_at("example123.la"), {{"123", "12"}}},
        {{174}, 3, times(2, iframe_at("example123.la")), {as_image}},
        {{59}, 2, iframe_at("1234" + f(1375)), {as_image, {"1234", "123"}}},
        {{60}, 3, iframe_at("1234" + f(1376))},
        {{61}, 2, iframe_at("1234" + f(1377)), {{"1234", "1234" + f(2544)}}},
        {{175}, always, "<img src=ftp://" + f(514) + ">"},
        {{176},
         3,
         iframe_at("a.example:800"),
         {{"800", "80"}, {"800", "443"}, {"800", "80801"}, {"800", "1@b"}, {"800", ""}, {"http", "mailto"}}},
        {{190},
         always,
         iframe_at("example.com@192.0.2.1"),
         {{".com", ".gov"}, {"192", "x"}, {"/>", "/" + f(1940) + ">"}, {".1/", ".1" + f(903) + "/"}}},
    });
}

TEST(tree_rules, urls) {
    // Rule 184 wants an ASCII letter after the dot: nothing, a digit and the byte E4 all miss. In
    // the row for 177, a link inside a title is text and not a tag. The long address for rule 192
    // is exactly at the limit, so one dash less loses it. Where a number has two rows with
    // different levels, as 189 does, the page of the later level must stay silent one level below.
    check({
        {{134}, 2, "<a href=http://a.example/" + f(1706) + "/b>", {{"http://", ""}, {"<a", "<link"}}},
        {{177}, always, "<a href=" + f(449) + ">", {{"<a", "<title><a"}, {"=", "=http:"}, {"a href", "form action"}}},
        {{182}, 3, "<a href=a.pdf#" + f(374) + ">", {{"#", ""}}},
        {{183}, 2, "<a href=" + f(84) + "/b>", {{"/b", "/" + f(414)}}},
        {{184},
         2,
         "<a href=/a." + f(359) + "?.a>",
         {{"?.a", "?."}, {"?.a", "?.1"}, {"?.a", "?.\xE4"}, {"?.a", "?aaa"}}},
        {{184}, 2, "<a href=/a." + f(359) + "?" + f(89) + ">", {{"?", "%3f"}}},
        {{185}, 2, "<a href=ms-its:a!b>", {{"!", ""}}},
        {{186}, 2, "<img src=view-source:a>", {{"img src", "a href"}}},
        {{187}, 2, "<iframe src=shell:a>", {{"iframe", "frame"}}},
        {{188}, always, "<a href=jar:" + f(376) + ">"},
        {{189}, 2, "<a href=file://" + f(366) + "/>", {{"/>", "x/>"}}},
        {{189}, 3, "<a href=file://a/" + f(113) + ".b>", {{".b", "x.b"}}},
        {{191}, 3, "<frame src=a/.b/c>", {{"/.b", "/.."}, {"/.b", "/./.b"}, {"frame", "img"}}},
        {{192}, 3, "<a href=" + padded("http://a/", 2081) + ">", {{"-", ""}, {"http://a/", "vbscript:"}}},
        {{193}, 2, "<a href=%" + f(120) + ">", {{"%", ""}}},
        {{194}, 2, "<a href=%" + f(133) + ">"},
    });
}

TEST(tree_rules, document_order) {
    const string source = "<iframe src=abc></iframe>";
    // The iframe comes before <html>, and the row for 320 loses its hit when that tag is removed.
    const string leading = "<iframe width=1 height=0 src=http://a.example/></iframe><html>";
    // The counterpart of leading: the iframe follows the end of the page, with the attributes each
    // rule cares about put in front of its address.
    const auto trailing = [](const string& attributes) {
        return "<html></html><iframe " + attributes + " src=http://a.example/></iframe>";
    };
    // Rule 207 needs all 83 copies. An edit changes the first copy alone, and the 82 that remain
    // are too few. In the row for 332 the place of the digit matters, not its presence: a1b hits
    // and ab1 does not.
    check({
        {{207},
         2,
         times(83, source),
         {{"abc", "ab"}, {"</iframe>", "<br>"}, {"abc", f(2282)}, {" src", " name=" + f(2460) + " src"}}},
        {{14, 0x200000}, always, source + "<script src=http://example.lab>", {{"</iframe>", "<p>"}}},
        {{14, 0x10000000}, always, source + "<script src=stat.js>"},
        {{14, 0x4000000}, 3, "<script src=a></script><script src=http://example.la>", {{" src=a", ""}}},
        {{320},
         0,
         leading,
         {shared_server, {"=1", "=10"}, {"<html>", ""}, {"/>", "/" + f(492) + ">"}, {" src", " title=a src"}}},
        {{332}, 0, "<iframe width=9 height=9 src=http://a1b" + f(510) + "><html>", {{"a1b", "ab1"}, {"width=9", ""}}},
        {{322}, 0, trailing("width=5 height=5 style=a"), {shared_server, {"<html>", "</html>"}, {"style=a", ""}}},
        {{210}, 0, trailing("width=0 height=0"), {shared_server, {"=0", "=00"}, {"/>", "/" + f(2536) + ">"}}},
        {{323},
         0,
         script + "</html><script>" + flat({41, 220}),
         {{">x", ">" + kw({1429})}, {">x", ">" + f(2369)}, {f(41), flat({41, 461})}}},
        {{202},
         2,
         "</html><script language=a charset=b src=http://a.example>",
         {{"http://", ""}, {"a.example", f(1815)}}},
        {{12, 0x20000000}, 3, "<iframe src=http://example.cn></iframe>", {{"</iframe>", "<p>"}}},
        {{13, 0x80}, 3, "<iframe src=http://example.la></iframe>", {{"</iframe>", "<p>"}}},
    });
}

} // namespace
} // namespace talmiron::test

// These rules run over every URL of every page, so each tests its level, tag, scheme or a single byte before it
// searches for keywords.
#include "html/analysis/analyses.h"
#include "html/analysis/tag_terms.h"
#include "html/text/measures.h"
#include "html/text/url_predicates.h"

namespace talmiron {
namespace {

// A server name that holds one of these keywords is spared both .cn rules. The ids are not in
// order, so they must be searched one by one.
constexpr flat_id known_cn_servers[] = {576,  590,  593,  595,  597,  600,  604,  835,  836,  870,  882,  900,
                                        910,  912,  964,  966,  995,  997,  999,  1009, 1022, 1010, 1046, 1063,
                                        1098, 1133, 1155, 1125, 1219, 1241, 1242, 1243, 1302, 1301, 1319, 1320,
                                        1321, 1322, 1404, 1529, 1568, 1569, 1570, 1571, 1678, 1679, 2042, 2043,
                                        2250, 2358, 2429, 2393, 2392, 2391, 2417, 2418, 2419, 2489, 2507};

// At most one byte follows the first occurrence of the ending.
bool ends_about_with(string_view server, string_view ending) {
    // For ".cn", "a.cn" leaves 3 bytes from the match and "a.cn." leaves 4, so both pass.
    // "a.cn:80" leaves 6 and fails.
    const position at = find(server, ending);
    return at != not_found && server.size() - at <= ending.size() + 1;
}

std::size_t digits_in_server(const url_object& url) {
    return htmlh_count_numbers(url.server);
}

bool has_odd_port(string_view server) {
    // The port text keeps its colon, which is why the digit is read at 1 and the constants begin
    // with ':'. ":80" and ":443" must match as a whole, so ":800" is odd, while ":8080" is
    // compared as a prefix. An '@' after the colon means that the digits may belong to a password,
    // as in "user:1234@host".
    const string_view port = tail(server, server.find(':'));
    return is_digit(byte_at(port, 1)) && !starts_with(port, ":8080") && port != ":80" && port != ":443" &&
           !contains(port, "@");
}

// "?." and then a byte from 'a' to the end of ASCII.
bool query_starts_like_an_ending(string_view value) {
    // Only the first "?." is looked at. "a?.exe" passes because of its 'e', but "a?.EXE" and
    // "a?.5" do not, since those bytes lie below 'a'.
    const position at = find(value, "?.");
    return at != not_found && within(byte_value(byte_at(value, at + 2)), 'a', 0x7F);
}

// As in "example.com@example.net", where the first name is only a user's.
bool has_server_name_as_user(string_view server, position at_sign) {
    // `rest` still begins with the '@'. The name test receives it that way, and only the address
    // test skips that byte.
    const string_view rest = tail(server, at_sign);
    return htmlh_is_servername_before_at(server, at_sign) &&
           (htmlh_is_servername(rest, rest.size()) || htmlh_is_ip(tail(rest, 1)));
}

bool equals_any(const scan& s, string_view text, flat_ids keywords) {
    return std::ranges::any_of(keywords, [&](flat_id k) { return equals(s, text, k); });
}

// The first server with many digits gives the strong hit of its ending, and every other server the weak one.
void check_iframe_server(const scan& s, const url_object& url) {
    if (ends_about_with(url.server, ".cn") && contains_none(s, url.server, known_cn_servers) &&
        !contains(s, url.server, 2516)) {
        // A server that holds keyword 574 goes to the weak rule however high its count, and so
        // does not use up the single strong hit for a later server.
        if (digits_in_server(url) > 2 && !has_hit(s, 171) && !contains(s, url.server, 574))
            add_detection(s, 171, detection::suspect_redirect);
        else
            add_evidence(s, 172, detection::injected, 20);
    }

    // This rule and the next two need a count of 4, where the strong .cn and .la rules need 3.
    // They compare the ending's id, of which a URL has one, so no URL can meet two of them.
    if (level(s, 2) && url.tld == tld_id::ending_1375 && digits_in_server(url) >= 4)
        add_evidence(s, 59, detection::injected);

    if (level(s, 3) && url.tld == tld_id::ending_1376 && digits_in_server(url) >= 4)
        add_evidence(s, 60, detection::injected);

    if (level(s, 2) && url.tld == tld_id::ending_1377 && digits_in_server(url) >= 4 &&
        contains_none(s, url.server,
                      {1490, 1503, 1523, 1525, 1808, 1807, 1806, 2148, 2149, 2150, 2151, 2152, 2511, 2367, 2544}))
        add_evidence(s, 61, detection::injected);

    // Unlike .cn, this ending has no list of known servers, so at this level each iframe server
    // that passes the ending test adds one of the two hits, even without digits.
    if (level(s, 3) && ends_about_with(url.server, ".la")) {
        if (digits_in_server(url) > 2 && !has_hit(s, 173))
            add_evidence(s, 173, detection::suspect_redirect);
        else
            add_evidence(s, 174, detection::suspect_redirect, 20);
    }
}

void check_server(const scan& s, const url_object& url) {
    // A URL without a server skips the path rule for links below as well, although that rule never
    // reads the server.
    if (!present(url.server))
        return;

    if (url.tag_id == tag::iframe)
        check_iframe_server(s, url);

    if (level(s, 2) && url.tag_id == tag::a && contains_any(s, url.path, {1707, 1706}))
        add_evidence(s, 134, detection::injected);

    if (contains_any(s, url.server, {511, 512, 1066, 514}))
        add_detection(s, 175, detection::injected);

    if (level(s, 3) && url.scheme != scheme::mailto && has_odd_port(url.server) &&
        contains_none(s, url.server, {415, 422}))
        add_evidence(s, 176, detection::injected, 10);
}

void check_target(const scan& s, const url_object& url) {
    // There is no level test here. "Not http" lets https and URLs without a scheme through, so the
    // missing title and the keywords narrow the rule down.
    if (lacks_tags(s, {tag::title}) && url.scheme != scheme::http && url.tag_id != tag::form &&
        contains_any(s, url.value, {446, 447, 448, 449}))
        add_detection(s, 177, detection::intruder);

    // The '#' and ".pdf" may stand in either order. The one-byte search comes first, so most URLs
    // never reach the keywords.
    if (level(s, 3) && contains(url.normalized_url, "#") && contains(url.normalized_url, ".pdf") &&
        contains_any(s, url.normalized_url, {352, 374}))
        add_evidence(s, 182, detection::intruder, 30);

    // The keyword must be in the path, but the exceptions are searched for in the whole normalised
    // URL.
    if (level(s, 2) && contains(s, url.path, 84) && contains_none(s, url.normalized_url, {413, 414}))
        add_evidence(s, 183, detection::deceptive_link, 33);

    // The '?' is looked for in the value because both alternatives after it read the value too,
    // and not url.query.
    if (level(s, 2) && present(url.query) &&
        (begins_alike(s, url.extension, 357, 3) || begins_alike(s, url.extension, 359, 3) ||
         begins_alike(s, url.extension, 360, 3)) &&
        contains(url.value, "?") && (query_starts_like_an_ending(url.value) || contains(s, url.value, 89)))
        add_evidence(s, 184, detection::deceptive_link, 50);
}

void check_scheme(const scan& s, const url_object& url) {
    // The four schemes are spellings of the Windows protocol that reads pages out of compiled help
    // files, so one rule serves them all.
    if (level(s, 2) && is_one_of(url.scheme, {scheme::ms_its, scheme::its, scheme::ms_itss, scheme::mk_at_msitstore}) &&
        contains(url.normalized_url, "!"))
        add_evidence(s, 185, detection::deceptive_link, 99);

    if (level(s, 2) && url.scheme == scheme::view_source && url.tag_id != tag::a)
        add_evidence(s, 186, detection::intruder, 59);

    if (level(s, 2) && url.scheme == scheme::shell && url.tag_id == tag::iframe)
        add_evidence(s, 187, detection::intruder);

    if (is_one_of(url.scheme, {scheme::jar, scheme::view_source}) && contains_any(s, url.normalized_url, {377, 376}))
        add_evidence(s, 188, detection::intruder);

    // The exact length keeps the keyword search to servers of three bytes.
    if (level(s, 2) && url.scheme == scheme::file && url.server.size() == 3 && contains_any(s, url.server, {365, 366}))
        add_evidence(s, 189, detection::intruder, 22);

    // This shares its rule number and weight with the test above, and one URL can meet both. Here
    // the whole file stem must equal a keyword, so a longer stem that merely contains one does not
    // count.
    if (level(s, 3) && url.scheme == scheme::file &&
        equals_any(s, url.file_stem, {367, 368, 369, 96,  97,  98,  99,  100, 101, 102, 103,
                                      104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114}))
        add_evidence(s, 189, detection::intruder, 22);
}

void check_user_name(const scan& s, const url_object& url) {
    const position at_sign = url.server.find('@');
    if (at_sign != not_found && is_one_of(url.scheme, {scheme::http, scheme::https, scheme::none}) &&
        has_server_name_as_user(url.server, at_sign) &&
        contains_none(s, tail(url.server, at_sign), {420, 444, 486, 901, 903}) &&
        contains_none(s, url.value,
                      {967, 973, 980, 1020, 1084, 1085, 1099, 1107, 1141, 1462, 1477, 1658, 1674, 1942, 1941, 1940}))
        add_detection(s, 190, detection::deceptive_link);
}

void check_spelling(const scan& s, const url_object& url) {
    // "/.a/b" counts, but one "/.." or "/./" anywhere in the path cancels the rule, so "/x/../.a"
    // does not.
    if (level(s, 3) && !is_one_of(url.tag_id, {tag::a, tag::img, tag::script, tag::form, tag::link}) &&
        contains(url.path, "/.") && !contains(url.path, "/..") && !contains(url.path, "/./"))
        add_evidence(s, 191, detection::deceptive_link, 31);

    // A value of 2080 bytes still passes and one of 2081 counts. Script schemes are left out
    // because their URL is the program itself, which may well be long.
    if (level(s, 3) && url.value.size() > 2080 && !is_one_of(url.scheme, {scheme::javascript, scheme::vbscript}))
        add_evidence(s, 192, detection::intruder, 19);

    // One search for '%' serves both rules below, so neither keyword is looked for in a value
    // without it.
    const bool has_escape = contains(url.value, "%");

    if (level(s, 2) && has_escape && contains(s, url.value, 120))
        add_evidence(s, 193, detection::deceptive_link, 99);

    if (level(s, 2) && has_escape && contains(s, url.value, 133))
        add_evidence(s, 194, detection::deceptive_link, 65);
}

} // namespace

// The URLs are judged one by one, except that hits 171 and 173 carry over from one to the next.
// The order of the document's list therefore decides which server gets the strong hit.
void analyze_urls(const scan& s) {
    for (const url_object& url : urls(s.doc)) {
        check_server(s, url);
        check_target(s, url);
        check_scheme(s, url);
        check_user_name(s, url);
        check_spelling(s, url);
    }
}

} // namespace talmiron

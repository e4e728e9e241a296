/*
 * Answers questions about a parsed document by walking its linked lists of objects and URLs. Three
 * answers are worked out on first use and kept in the document: the endings of servers outside the
 * iframes, the marks on iframe servers, and the count of text anomalies. They are not renewed, so
 * the URL list and the histogram must be complete before the first such question.
 */
#include "html/document/queries.h"

#include "html/document/needle_search.h"

namespace talmiron {
namespace {

template <class Test>
std::uint32_t count_urls(const html_tree& doc, Test counts) {
    return static_cast<std::uint32_t>(std::ranges::count_if(urls(doc), counts));
}

// Step is the link to follow, so one body serves both directions. The walk starts at the neighbour
// and never gives back the object itself.
template <html_object* html_object::*Step>
const html_object* nearest(const html_object& object, tag id) {
    const html_object* other = object.*Step;
    while (other && other->tag_id != id)
        other = other->*Step;
    return other;
}

// The index must be below 32, the width of the mask in which is_tld_uniq_to_iframes collects these
// bits.
std::uint32_t bit_of(tld_id id) {
    return 1U << index_of(id);
}

// With the dot before them, if there is one.
string_view last_two_labels(string_view server) {
    // For "a.b.c" the last dot is at 3 and the one before it at 1, which gives ".b.c". For "b.c"
    // there is no earlier dot, and the whole server is the answer.
    const position last_dot = server.rfind('.');
    const position dot_before = head(server, last_dot).rfind('.');
    return dot_before == not_found ? server : tail(server, dot_before);
}

bool is_iframe_server(const url_object& url) {
    return present(url.server) && url.tag_id == tag::iframe;
}

bool is_other_server(const url_object& url) {
    return present(url.server) && url.tag_id != tag::iframe;
}

// Marks none when memory is refused. A URL outside the iframes is never marked: its server contains its own labels.
void mark_servers_uniq_to_iframes(const scan& s) {
    // The arrays are sized with the same two tests that sort the URLs below, so the iterators
    // cannot run past their ends.
    const auto probes = make_array<needle>(s.pool, count_urls(s.doc, is_iframe_server));
    const auto others = make_array<string_view>(s.pool, count_urls(s.doc, is_other_server));
    if (!probes.data() || !others.data())
        return;

    auto probe = probes.begin();
    auto other = others.begin();
    for (const url_object& url : urls(s.doc)) {
        if (is_iframe_server(url))
            (probe++)->text = last_two_labels(url.server);
        else if (is_other_server(url))
            *other++ = url.server;
    }
    // One search for all servers together, where a search for each pair would grow with the
    // product of their numbers.
    if (!find_needles(s.host, probes, others))
        return;

    // The list is walked in the same order as before, so the n-th iframe server meets the n-th
    // probe again.
    probe = probes.begin();
    for (url_object& url : linked<url_object, &url_object::next>{s.doc.url_list})
        if (is_iframe_server(url))
            url.server_uniq_to_iframes = (probe++)->first_haystack == not_found;
}

} // namespace

// A URL without a colon has scheme::none, one with an unlisted scheme has scheme::other; either
// can be asked for.
std::uint32_t htmlh_count_protocols(const html_tree& doc, scheme id) {
    return count_urls(doc, [id](const url_object& url) { return url.scheme == id; });
}

std::uint32_t htmlh_count_tlds_in_html_urls(const html_tree& doc, tld_id id) {
    return count_urls(doc, [id](const url_object& url) { return url.tld == id; });
}

const html_object* htmlh_find_tag_forwards(const html_object& object, tag id) {
    return nearest<&html_object::next>(object, id);
}

const html_object* htmlh_find_tag_backwards(const html_object& object, tag id) {
    return nearest<&html_object::prev>(object, id);
}

const html_object* first_closing_html(const html_tree& doc) {
    const auto tags = objects(doc, tag::html);
    return std::ranges::find_if(tags, &html_object::is_closing).at;
}

bool has_tag_after_the_page(const html_tree& doc, tag id) {
    const html_object* page_end = first_closing_html(doc);
    return page_end && htmlh_find_tag_forwards(*page_end, id);
}

bool a_tag_contains(const scan& s, tag id, attribute name, flat_id k) {
    return std::ranges::any_of(objects(s.doc, id), [&](const html_object& object) {
        return flex_search(*s.engine.keywords.flex, attribute_text(object, name), k) != not_found;
    });
}

std::int32_t strs_find_url_in_page(const html_tree& doc, string_view text) {
    if (!present(text) || !doc.url_list)
        return -1;
    return std::ranges::any_of(urls(doc), [&](const url_object& url) { return contains(url.raw_value, text); }) ? 1 : 0;
}

// A URL without a server adds nothing to the mask, and tld_id::none counts as unique whatever the
// mask holds. The optional tells a mask not yet built from one that is built and 0.
bool is_tld_uniq_to_iframes(const scan& s, tld_id id) {
    std::optional<std::uint32_t>& outside = s.doc.tlds_outside_iframes;
    if (!outside) {
        outside = 0;
        for (const url_object& url : urls(s.doc))
            if (is_other_server(url))
                *outside |= bit_of(url.tld);
    }
    return id == tld_id::none || (*outside & bit_of(id)) == 0;
}

bool is_server_string_uniq_to_iframes(const scan& s, const url_object& url) {
    if (!is_iframe_server(url))
        return false;
    if (!s.doc.iframe_servers_marked) {
        // Set before the attempt, so that a host without memory is asked once and not again for
        // each URL.
        s.doc.iframe_servers_marked = true;
        mark_servers_uniq_to_iframes(s);
    }
    return url.server_uniq_to_iframes;
}

std::uint32_t cstatistical_anomalies(html_tree& doc) {
    // A count taken from an unfilled histogram would stay for good.
    if (!doc.anomaly_count)
        doc.anomaly_count = statistical_anomalies(doc.char_histogram);
    return *doc.anomaly_count;
}

} // namespace talmiron

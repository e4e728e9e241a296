/*
 * Turns an attribute value into a URL record: the value is decoded and normalised, its scheme
 * found, and the rest split into server, path, file and query. The order matters, because the
 * scheme decides how to split, and a second decoding may replace the parts before the file name
 * and the server's ending are read from them. Parts are views of the normalised text unless that
 * second decoding gave them a copy. A URL that carries script also adds a script record for its
 * owner.
 */
#include "html/document/url_objects.h"

#include "html/document/attribute_values.h"
#include "html/document/classifiers.h"
#include "html/text/decoders.h"
#include "html/text/normalisers.h"
#include "html/text/url_predicates.h"

namespace talmiron {
namespace {

struct named_scheme {
    string_view name;
    scheme id;
};

// The common ones come first.
// clang-format off
constexpr named_scheme named_schemes[] = {
    {"http", scheme::http}, {"https", scheme::https}, {"javascript", scheme::javascript}, {"mailto", scheme::mailto},
    {"about", scheme::about}, {"aim", scheme::aim}, {"chrome", scheme::chrome}, {"file", scheme::file},
    {"ftp", scheme::ftp}, {"help", scheme::help}, {"htlp", scheme::htlp}, {"its", scheme::its}, {"jar", scheme::jar},
    {"livescript", scheme::livescript}, {"mhtml", scheme::mhtml}, {"mk_at_msitstore", scheme::mk_at_msitstore},
    {"mocha", scheme::mocha}, {"ms-its", scheme::ms_its}, {"ms_itss", scheme::ms_itss}, {"nntp", scheme::nntp},
    {"notes", scheme::notes}, {"opera", scheme::opera}, {"res", scheme::res}, {"rlogin", scheme::rlogin},
    {"shell", scheme::shell}, {"ssh", scheme::ssh}, {"telnet", scheme::telnet}, {"url", scheme::url},
    {"vbscript", scheme::vbscript}, {"view-source", scheme::view_source},
};
// clang-format on

scheme scheme_of(string_view url) {
    // A relative URL without a colon has no scheme, which split_into_parts treats differently from
    // an unlisted one. The length must equal the colon's position: for "https:" that is 5, so
    // "http" with its 4 letters does not match.
    const position colon = url.find(':');
    if (colon == not_found)
        return scheme::none;
    // An escape can give a capital.
    for (const auto& [name, id] : named_schemes)
        if (name.size() == colon && starts_with_ignoring_case(url, name))
            return id;
    return scheme::other;
}

// For these schemes split_into_parts reads a server behind the colon.
bool names_a_server(scheme id) {
    return is_one_of(id, {scheme::http, scheme::https, scheme::ftp, scheme::mailto, scheme::mhtml, scheme::file,
                          scheme::telnet, scheme::rlogin, scheme::ssh, scheme::nntp});
}

std::optional<script_kind> script_in(const url_object& url) {
    switch (url.scheme) {
    case scheme::javascript:
        return script_kind::javascript_url;
    case scheme::mocha:
        return script_kind::mocha_url;
    case scheme::livescript:
        return script_kind::livescript_url;
    case scheme::vbscript:
        return script_kind::vbscript_url;
    case scheme::jar:
    case scheme::view_source:
        // These schemes wrap another URL, so the script is looked for inside the text and not at
        // its start.
        if (contains(url.normalized_url, "javascript:"))
            return script_kind::javascript_url;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

bool holds(string_view text, char c) {
    return text.find(c) != not_found;
}

// Drops the NUL bytes that escapes give, which would end the text for whoever reads it as a C string.
bool decode_escapes(text_buffer& text) {
    if (!htmlh_decode_url(text))
        return false;
    shrinking_detecting_normalizer(text);
    return true;
}

struct normalised {
    string_view text; // absent when the pool fails
    // Tells make_url_object whether a second decoding of the parts is worth a try.
    bool had_escapes;
};

normalised normalise_url(string_view value, sm_pool& pool) {
    // Without these three bytes there is nothing to remove or decode, so the value itself serves
    // and the pool is spared a copy.
    if (!holds(value, '%') && !holds(value, ' ') && !holds(value, '<'))
        return {value, false};
    // The steps below edit in place, and the value must stay as it is for the record. Spaces and
    // comments go before the decoding, so a '<' that comes from an escape does not open a comment
    // here.
    text_buffer copy = copy_text(pool, value);
    htmlh_remove_spaces(copy);
    htmlh_remove_html_commented_out_blocks(copy);
    const bool had_escapes = decode_escapes(copy);
    return {copy, had_escapes};
}

// Makes an empty part absent, so that present() alone tells whether a URL has a server, as the
// iframe queries rely on.
string_view unless_empty(string_view part) {
    return part.empty() ? string_view{} : part;
}

// Behind the scheme, "host/dir/page.htm?x=1" gives the server "host", the path "/dir", the file
// "page.htm" and the query "x=1".
void split_into_parts(url_object& url) {
    string_view rest = url.normalized_url;
    if (names_a_server(url.scheme)) {
        position start = rest.find(':');
        // Skips a run of any length and mixture, so two slashes, four slashes and backslashes all
        // lead to the same server.
        while (start < rest.size() && (rest[start] == ':' || rest[start] == '/' || rest[start] == '\\'))
            ++start;
        rest = tail(rest, start);
    } else if (url.scheme != scheme::none) {
        // Schemes that name no server, such as javascript, and unlisted ones leave all parts
        // absent.
        return;
    }

    // The query is cut off first, so that a slash inside it cannot pass for the end of the server
    // or the path.
    const position question_mark = rest.find('?');
    const bool has_query = question_mark != not_found;
    if (has_query)
        url.query = unless_empty(tail(rest, question_mark + 1));
    rest = head(rest, question_mark);

    if (url.scheme != scheme::none) {
        url.server = unless_empty(head(rest, rest.find('/')));
        // What remains is empty or starts with the slash; an absent server has size 0 and removes
        // nothing.
        rest = tail(rest, url.server.size());
    }

    // The last slash belongs to neither side. With no slash at all, "page.htm?x=1" gives a file,
    // but "page.htm" alone gives a path.
    if (const position last_slash = rest.rfind('/'); last_slash != not_found) {
        url.path = unless_empty(head(rest, last_slash));
        url.file = unless_empty(tail(rest, last_slash + 1));
    } else {
        (has_query ? url.file : url.path) = unless_empty(rest);
    }
}

// Undoes escapes that were themselves escaped. False when the pool fails.
bool decode_parts_again(url_object& url, sm_pool& pool) {
    // In "%252F" the first decoding left "%2F", and this one gives "/". As the URL is already
    // split, that slash stays within its part and moves no border.
    for (string_view* part : {&url.server, &url.path, &url.file, &url.query}) {
        if (!holds(*part, '%'))
            continue;
        text_buffer copy = copy_text(pool, *part);
        if (!present(copy))
            return false;
        decode_escapes(copy);
        *part = unless_empty(copy);
    }
    return true;
}

void split_file_name(url_object& url) {
    // The first dot counts: "a.tar.gz" has the stem "a" and the extension "tar.gz". Without a dot
    // the whole file is the stem.
    const position dot = url.file.find('.');
    url.file_stem = head(url.file, dot);
    if (dot != not_found)
        url.extension = tail(url.file, dot + 1);
}

} // namespace

const url_object* make_url_object(html_parse_scratch& scratch, const html_object& owner, attribute id,
                                  string_view raw_value) {
    const string_view value = decode_attribute(raw_value, scratch.pool);
    const auto [normalized_url, had_escapes] = normalise_url(value, scratch.pool);
    if (!present(normalized_url))
        return nullptr;
    // The record is in the list before its fields are filled, and a later failure leaves it there.
    url_object* url = append(scratch.pool, scratch.doc.url_list, scratch.url_tail, {});
    if (!url)
        return nullptr;
    url->raw_value = raw_value;
    url->value = value;
    url->normalized_url = normalized_url;
    // The queries tell iframe URLs from the others by this tag.
    url->tag_id = owner.tag_id;
    url->attribute_id = id;
    url->scheme = scheme_of(normalized_url);
    // Asks the raw value, since the normalised text no longer shows its escapes.
    url->server_has_url_encoding = htmlh_server_contains_url_encoding(raw_value);

    split_into_parts(*url);
    if (had_escapes && !decode_parts_again(*url, scratch.pool))
        return nullptr;
    split_file_name(*url);
    url->tld = get_server_tld(url->server, scratch.engine);

    const auto kind = script_in(*url);
    // The script record takes the whole normalised URL, scheme included, as its text.
    return !kind || add_script_record(scratch, owner, *kind, normalized_url) ? url : nullptr;
}

} // namespace talmiron

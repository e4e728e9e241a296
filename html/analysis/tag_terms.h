// The words that rules about tags and URLs need beyond those of the script rules. All texts and records are the
// document's.
#pragma once

#include "script/terms/terms.h"

namespace talmiron {

// Stands in for a URL attribute that a tag lacks, so that a rule need not ask first. All its texts are absent.
inline constexpr url_object no_url = [] {
    url_object url{};
    url.scheme = scheme::none;
    return url;
}();

inline const url_object& url_of(const html_object& object, attribute id) {
    const url_object* url = attribute_url(object, id);
    return url ? *url : no_url;
}

inline const url_object& src_of(const html_object& object) {
    return url_of(object, attribute::src);
}

inline string_view style_of(const html_object& object) {
    return attribute_text(object, attribute::style);
}

inline bool is_http_with_server(const url_object& url) {
    return url.scheme == scheme::http && present(url.server);
}

// Whether the attribute of some tag of that kind, opening or closing, contains one of the keywords.
inline bool a_tag_contains_any(const scan& s, tag id, attribute name, flat_ids keywords) {
    return some_tag(s, id, [&](const html_object& object) {
        const string_view text = attribute_text(object, name);
        return present(text) && contains_any(s, text, keywords);
    });
}

// The same for the opening tags alone.
inline bool an_opening_tag_contains_any(const scan& s, tag id, attribute name, flat_ids keywords) {
    return some_opening_tag(s, id, [&](const html_object& object) {
        const string_view text = attribute_text(object, name);
        return present(text) && contains_any(s, text, keywords);
    });
}

} // namespace talmiron

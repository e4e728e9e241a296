// The numbers of the tags, attributes, URL schemes and kinds of snippet that a document knows. Hosts see the tag and
// attribute numbers in the exported rule tables, so they must not change.
#pragma once

#include <cstddef>
#include <cstdint>

namespace talmiron {

// clang-format off
enum class html_tag_id : std::uint8_t {
    p = 0, a, b, i, q, s, u, br, hr, h1, h2, h3, h4, h5, h6, td, tr,
    never_assigned = 18, // no tag has it, but the automatic rules list it
    li = 19, ul, div, img, map,
    col = 25,
    area = 27, body, base, code, font, form, html, head, link, embed, layer, table, style, label, input, frame, param,
    applet, button, iframe, object, script,
    option = 50, strong, bgsound, marquee, textarea,
    frameset = 56, meta, span, tbody, select, caption, acronym, dd, samp, colgroup, menu, fieldset, isindex, title,
    noscript,
    other = 71, // no name, or one of the bytes 0x7D to 0x7F only
    comment = 72,
};

enum class html_attribute_id : std::uint8_t {
    href = 0, title, rel, dynsrc, datasrc, dataformatas, content, name, span, height,
    rowspan = 10, onclick, onmousemove, onmouseout, onmouseup, onreset, onselect, onsubmit, pluginspage, code,
    align = 20, alt, usemap, cols, background, lowsrc, frameborder, marginheight, marginwidth, scrolling,
    charset = 30, rows, class_, onabort, onblur, onchange, ondblclick, onerror, onfocus, onkeydown,
    onkeypress = 40, onkeyup, language, for_, http_equiv, classid, src, data, codebase, profile,
    width = 50, target, action, hspace, type, value, vspace, onmousedown,
    style = 59, id, onmouseover, onunload, onload,
};

enum class url_scheme_id : std::uint8_t {
    javascript = 0, about, http, https, ftp, mailto, mhtml, notes, opera, res,
    file = 10, chrome, jar, shell, view_source, ms_its, its, ms_itss, mk_at_msitstore, url,
    telnet = 20, rlogin, ssh, nntp, htlp, help,
    none = 26, // no colon in the URL
    aim, vbscript, mocha, livescript,
    other = 31,
};

enum class script_kind : std::uint8_t {
    javascript_url = 0, element,
    onabort = 2, onmousemove, onblur, onchange, onclick, ondblclick, onerror, onfocus, onkeydown, onkeypress, onkeyup,
    onload, onmousedown, onmouseout, onmouseover, onmouseup, onreset, onselect, onsubmit, onunload,
    mocha_url = 22, livescript_url, vbscript_url,
};
// clang-format on

enum class style_kind : std::uint8_t { attribute = 25, element = 26 };

// The class of a server's ending, named after the flat keyword that holds the ending.
enum class tld_id : std::uint8_t {
    none = 0,
    ending_1125 = 1,
    ending_1250 = 2,
    ending_510 = 3,
    ending_1251 = 4,
    ending_1252 = 5,
    ending_1375 = 6,
    ending_1376 = 7,
    ending_1377 = 8,
};

// The width or height of an element, as far as rules tell them apart.
enum class size_class : std::uint8_t {
    absent = 0,
    zero = 1,
    tiny = 2, // below 3 pixels
    ordinary = 3,
    full = 4, // 100%
    not_a_number = 6,
};

using tag = html_tag_id;
using attribute = html_attribute_id;
using scheme = url_scheme_id;

inline constexpr std::size_t tag_id_limit = 75;
inline constexpr std::size_t attribute_id_limit = 64;

template <class Id>
constexpr std::size_t index_of(Id id) {
    return static_cast<std::size_t>(id);
}

static_assert(index_of(tag::tr) == 16 && index_of(tag::script) == 48 && index_of(tag::noscript) == 70);
static_assert(index_of(attribute::onmousedown) == 57 && index_of(attribute::onload) == 63);

} // namespace talmiron

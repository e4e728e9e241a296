// Which attributes the parser looks for on which tags, and what it makes of them. Analyses and rules see no others.
#pragma once

#include <array>

#include "engine/base/lists.h"
#include "engine/base/text.h"
#include "html/document/ids.h"

namespace talmiron {

// Chooses what add_attribute does with a value. A `url` becomes a URL object whose value serves as
// the attribute's text. The other three are decoded, after which a `handler` also gives a script
// record and a `style` a style record, while `text` is only stored.
enum class attribute_use : std::uint8_t { text, url, handler, style };

using tag_set = std::array<bool, tag_id_limit>;

// One row of the table below. A row's index is also its bit in a row_set and its place in
// tag_index::first_position, so the table can hold at most 64 rows. Rows are filled by field
// order, and short ones rely on the defaults: {"id", attribute::id, every_tag} is a plain text
// attribute. A new field therefore belongs at the end and needs a default.
struct known_attribute {
    // Must not be empty, because the search reads its first byte. That byte has to match the tag's
    // text exactly, while the rest is compared without regard to case, so write names in lower
    // case like the others. A two-letter name such as "id" is filtered on a third byte of ' ' or
    // '='.
    string_view name;
    // Stored in the attribute's record and used as the index of the document's attribute counts.
    attribute id;
    // Indexed by tag id. The search turns these sets round at compile time into one row_set for
    // each tag, and a name found on a tag outside the set is not noted.
    tag_set tags;
    attribute_use use = attribute_use::text;
    // Read only for `url` rows; elsewhere it keeps the enumeration's zero value, which means
    // nothing there.
    attribute url_id = {}; // what its URL counts as
    // Read only for `handler` rows, where it is the kind given to the script record.
    script_kind handler_kind = {};
};

namespace attribute_table {

// Runs while the table is compiled, so an id at or beyond tag_id_limit stops the build instead of
// writing past the array. Naming a tag twice does no harm, and an empty list would give an
// attribute that is found on no tag.
constexpr tag_set on(list_of<tag> ids) {
    tag_set tags{};
    for (const tag id : ids)
        tags[index_of(id)] = true;
    return tags;
}

// Fills every index below tag_id_limit, whether or not a tag uses it, so a tag added under that
// limit gets "id", "class", "style" and the common handlers without a change here.
inline constexpr tag_set every_tag = [] {
    tag_set tags{};
    tags.fill(true);
    return tags;
}();

// For a URL that is treated as that of another attribute. "lowsrc" is stored and counted under its
// own id, but its URL object is made with attribute::src, so whatever goes by that id sees an
// image source.
constexpr known_attribute url(string_view name, attribute id, tag_set tags, attribute counts_as) {
    return {name, id, tags, attribute_use::url, counts_as};
}

// The usual case, in which the URL goes by the attribute's own id, as "href" does.
constexpr known_attribute url(string_view name, attribute id, tag_set tags) {
    return url(name, id, tags, id);
}

constexpr known_attribute handler(string_view name, attribute id, script_kind kind, tag_set tags) {
    // The {} fills url_id, which a handler does not use. Without it `kind` would stand in that
    // field's place, since the fields are set by position.
    return {name, id, tags, attribute_use::handler, {}, kind};
}

// The order matters: it is that of a tag's URLs and snippets in the document's lists, and the one in which its values
// use up the tag's length.
// clang-format off
inline constexpr known_attribute rows[] = {
    url("pluginspage", attribute::pluginspage, on({tag::embed})),
    url("href", attribute::href, on({tag::a, tag::area, tag::base, tag::link})),
    url("src", attribute::src, on({tag::img, tag::embed, tag::layer, tag::input, tag::frame, tag::iframe, tag::script,
        tag::bgsound})),
    url("dynsrc", attribute::dynsrc, on({tag::img}), attribute::src),
    url("lowsrc", attribute::lowsrc, on({tag::img}), attribute::src),
    url("datasrc", attribute::datasrc, on({tag::table, tag::span}), attribute::src),
    url("data", attribute::data, on({tag::object})),
    url("codebase", attribute::codebase, on({tag::applet, tag::object})),
    url("profile", attribute::profile, on({tag::head})),
    url("action", attribute::action, on({tag::form})),
    {"dataformatas", attribute::dataformatas, on({tag::span})},
    {"width", attribute::width, on({tag::hr, tag::td, tag::tr, tag::img, tag::col, tag::embed, tag::layer, tag::table,
        tag::applet, tag::iframe, tag::object})},
    {"height", attribute::height, on({tag::td, tag::tr, tag::img, tag::embed, tag::layer, tag::table, tag::applet,
        tag::iframe, tag::object, tag::marquee})},
    {"target", attribute::target, on({tag::a, tag::base, tag::form})},
    {"align", attribute::align, on({tag::p, tag::hr, tag::h1, tag::h2, tag::h3, tag::h4, tag::h5, tag::h6, tag::td,
        tag::tr, tag::div, tag::img, tag::col, tag::embed, tag::table, tag::applet, tag::iframe, tag::object,
        tag::marquee, tag::tbody, tag::caption})},
    {"alt", attribute::alt, on({tag::a, tag::img, tag::map, tag::applet, tag::iframe})},
    {"background", attribute::background, on({tag::td, tag::body, tag::layer, tag::table})},
    {"charset", attribute::charset, on({tag::a, tag::script})},
    {"classid", attribute::classid, on({tag::object})},
    {"code", attribute::code, on({tag::applet})},
    {"cols", attribute::cols, on({tag::textarea, tag::frameset})},
    {"for", attribute::for_, on({tag::label})},
    {"frameborder", attribute::frameborder, on({tag::frame, tag::iframe, tag::frameset})},
    {"hspace", attribute::hspace, on({tag::img, tag::embed, tag::table, tag::applet, tag::iframe, tag::object,
        tag::marquee})},
    {"http-equiv", attribute::http_equiv, on({tag::meta})},
    {"content", attribute::content, on({tag::meta})},
    {"id", attribute::id, every_tag},
    {"language", attribute::language, on({tag::script})},
    {"marginheight", attribute::marginheight, on({tag::body, tag::frame, tag::iframe})},
    {"marginwidth", attribute::marginwidth, on({tag::body, tag::frame, tag::iframe})},
    {"name", attribute::name, on({tag::img, tag::map, tag::embed, tag::layer, tag::input, tag::frame, tag::param,
        tag::button, tag::iframe, tag::object, tag::textarea, tag::meta, tag::select})},
    {"rel", attribute::rel, on({tag::a, tag::link})},
    {"rows", attribute::rows, on({tag::textarea, tag::frameset})},
    {"rowspan", attribute::rowspan, on({tag::td})},
    {"scrolling", attribute::scrolling, on({tag::frame, tag::iframe})},
    {"span", attribute::span, on({tag::col})},
    {"title", attribute::title, every_tag},
    {"type", attribute::type, on({tag::a, tag::ul, tag::style, tag::input, tag::button, tag::object, tag::script})},
    {"usemap", attribute::usemap, on({tag::img})},
    {"value", attribute::value, on({tag::li, tag::input, tag::param, tag::button, tag::option})},
    {"vspace", attribute::vspace, on({tag::img, tag::embed, tag::table, tag::applet, tag::iframe, tag::object})},
    {"class", attribute::class_, every_tag},
    {"style", attribute::style, every_tag, attribute_use::style},
    handler("onabort", attribute::onabort, script_kind::onabort, on({tag::img})),
    handler("onblur", attribute::onblur, script_kind::onblur, on({tag::a, tag::body, tag::layer, tag::label, tag::input,
        tag::button, tag::textarea, tag::frameset, tag::select})),
    handler("onchange", attribute::onchange, script_kind::onchange, on({tag::input, tag::textarea, tag::select})),
    handler("onclick", attribute::onclick, script_kind::onclick, every_tag),
    handler("ondblclick", attribute::ondblclick, script_kind::ondblclick, every_tag),
    handler("onerror", attribute::onerror, script_kind::onerror, on({tag::img})),
    handler("onfocus", attribute::onfocus, script_kind::onfocus, on({tag::a, tag::area, tag::body, tag::layer,
        tag::label, tag::input, tag::frame, tag::button, tag::textarea, tag::select})),
    handler("onkeydown", attribute::onkeydown, script_kind::onkeydown, every_tag),
    handler("onkeypress", attribute::onkeypress, script_kind::onkeypress, every_tag),
    handler("onkeyup", attribute::onkeyup, script_kind::onkeyup, every_tag),
    handler("onload", attribute::onload, script_kind::onload, on({tag::body, tag::iframe, tag::frameset})),
    handler("onmousedown", attribute::onmousedown, script_kind::onmousedown, every_tag),
    handler("onmousemove", attribute::onmousemove, script_kind::onmousemove, every_tag),
    handler("onmouseout", attribute::onmouseout, script_kind::onmouseout, every_tag),
    handler("onmouseover", attribute::onmouseover, script_kind::onmouseover, every_tag),
    handler("onmouseup", attribute::onmouseup, script_kind::onmouseup, every_tag),
    handler("onreset", attribute::onreset, script_kind::onreset, on({tag::form})),
    handler("onselect", attribute::onselect, script_kind::onselect, on({tag::input, tag::textarea})),
    handler("onsubmit", attribute::onsubmit, script_kind::onsubmit, on({tag::form})),
    handler("onunload", attribute::onunload, script_kind::onunload, on({tag::body, tag::frameset})),
};
// clang-format on

} // namespace attribute_table
} // namespace talmiron

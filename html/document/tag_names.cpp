/*
 * Recognises tag names by packing up to eight lowercased bytes into one integer and looking that
 * up in a hash table built at compile time. The table is filled and searched through the same
 * slot_of, so a name is found where it was put. The result carries the length of the name in the
 * text, from which the parser works out where the attributes or the '>' begin.
 */
#include "html/document/tag_names.h"

#include <array>

namespace talmiron {
namespace {

struct named_tag {
    string_view name;
    tag id;
};

// clang-format off
constexpr named_tag named_tags[] = {
    {"p", tag::p}, {"a", tag::a}, {"b", tag::b}, {"i", tag::i}, {"q", tag::q}, {"s", tag::s}, {"u", tag::u},
    {"br", tag::br}, {"hr", tag::hr}, {"h1", tag::h1}, {"h2", tag::h2}, {"h3", tag::h3}, {"h4", tag::h4},
    {"h5", tag::h5}, {"h6", tag::h6}, {"td", tag::td}, {"tr", tag::tr}, {"li", tag::li}, {"ul", tag::ul},
    {"div", tag::div}, {"img", tag::img}, {"map", tag::map}, {"col", tag::col}, {"area", tag::area},
    {"body", tag::body}, {"base", tag::base}, {"code", tag::code}, {"font", tag::font}, {"form", tag::form},
    {"html", tag::html}, {"head", tag::head}, {"link", tag::link}, {"embed", tag::embed}, {"layer", tag::layer},
    {"table", tag::table}, {"style", tag::style}, {"label", tag::label}, {"input", tag::input}, {"frame", tag::frame},
    {"param", tag::param}, {"applet", tag::applet}, {"button", tag::button}, {"iframe", tag::iframe},
    {"object", tag::object}, {"script", tag::script}, {"option", tag::option}, {"strong", tag::strong},
    {"bgsound", tag::bgsound}, {"marquee", tag::marquee}, {"textarea", tag::textarea}, {"frameset", tag::frameset},
    {"meta", tag::meta}, {"span", tag::span}, {"tbody", tag::tbody}, {"select", tag::select}, {"caption", tag::caption},
    {"acronym", tag::acronym}, {"dd", tag::dd}, {"samp", tag::samp}, {"colgroup", tag::colgroup}, {"menu", tag::menu},
    {"fieldset", tag::fieldset}, {"isindex", tag::isindex}, {"title", tag::title}, {"noscript", tag::noscript},
    {"!--", tag::comment},
};
// clang-format on

// A name is looked up as the number that its bytes spell, and every known name fits into one.
using name_key = std::uint64_t;
constexpr std::size_t longest_name = sizeof(name_key);
// An eighth shift would push the first byte out of the key, and a longer name could then equal
// another one.
static_assert(std::ranges::all_of(named_tags, [](named_tag known) { return known.name.size() <= longest_name; }));

// Each byte moves the earlier ones up by eight bits: "hr" becomes 0x6872, and so does "HR".
constexpr name_key extended(name_key key, char c) {
    return key << 8 | byte_value(to_lower(c));
}

// Open addressing over a fixed set of names, so no input can lengthen a search. A free slot has the key 0.
struct name_table {
    // The 66 names leave most of the 256 slots free. The search for an unknown key ends only at a
    // free slot, so the table must never be full.
    static constexpr unsigned slot_bits = 8;
    static constexpr std::size_t slot_count = 1U << slot_bits;

    std::array<name_key, slot_count> keys{};
    std::array<tag, slot_count> ids{};

    // Gives the slot that holds the key, or else the free slot where it belongs. The caller tells
    // the two apart by looking at the key stored there.
    constexpr std::size_t slot_of(name_key key) const {
        constexpr name_key golden_ratio = 0x9E3779B97F4A7C15;
        // The top eight bits of the product depend on all bytes of the key, so names that share an
        // ending still spread out. A taken slot sends the search to the next one, from 255 back to
        // 0.
        std::size_t slot = static_cast<std::uint32_t>(key * golden_ratio >> (64 - slot_bits));
        while (keys[slot] != key && keys[slot] != 0)
            slot = (slot + 1) % slot_count;
        return slot;
    }
};

constexpr name_table known_names = [] {
    name_table table;
    for (const auto& [name, id] : named_tags) {
        name_key key = 0;
        for (const char c : name)
            key = extended(key, c);
        const std::size_t slot = table.slot_of(key);
        table.keys[slot] = key;
        table.ids[slot] = id;
    }
    return table;
}();

bool ends_a_name(char c) {
    return c == ' ' || c == '>';
}

} // namespace

std::optional<tag_name> read_tag_name(string_view text) {
    std::size_t length = 0;
    // A name made only of bytes from 0x7D to 0x7F, or of none at all, is accepted as tag::other.
    // If anything else follows the run, the name is read again from its start.
    while (within(byte_value(byte_at(text, length)), 0x7D, 0x7F))
        ++length;
    if (ends_a_name(byte_at(text, length)))
        return tag_name{tag::other, length};

    name_key key = 0;
    for (length = 0; !ends_a_name(byte_at(text, length)); ++length) {
        // The end of the name is tested first, so the eight bytes of "textarea" pass when a '>'
        // follows, while a ninth byte gives up. Text that stops before the name is ended gives
        // nothing.
        if (length == longest_name || length == text.size())
            return std::nullopt;
        key = extended(key, text[length]);
    }
    const std::size_t slot = known_names.slot_of(key);
    if (known_names.keys[slot] == 0)
        return std::nullopt;
    return tag_name{known_names.ids[slot], length};
}

} // namespace talmiron

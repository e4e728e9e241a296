// The document: a flat chain of tags with their attributes, URLs and snippets of script and style, and what the
// analyses find out about it. Every record comes from the scan's pool and dies with it. Texts are views of the scan
// buffer, or of a copy in the pool where they had to be decoded; none holds a NUL.
#pragma once

#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <span>

#include "engine/base/lists.h"
#include "engine/keywords/found_list.h"
#include "html/document/ids.h"
#include "html/document/needle_search.h"
#include "html/text/statistics.h"
#include "talmiron.h"

namespace talmiron {

struct url_object {
    string_view raw_value;      // as written
    string_view value;          // character references decoded
    string_view normalized_url; // without spaces and comments, escapes decoded
    // Parts of normalized_url. Only the extension and the stem can be present and empty.
    string_view server, path, file, extension, file_stem, query;
    url_object* next;
    url_scheme_id scheme;
    tld_id tld;
    html_tag_id tag_id;
    html_attribute_id attribute_id; // src also for dynsrc, lowsrc and datasrc
    bool server_has_url_encoding;
    bool server_uniq_to_iframes; // read it through is_server_string_uniq_to_iframes
};

struct html_attribute {
    string_view text; // the decoded value, of a URL attribute too
    const url_object* url;
    html_attribute_id id;
};

struct html_object {
    string_view tag_text;   // from '<' to '>'; absent for the two tags around a script file
    string_view inner_text; // of opening script, style and textarea tags
    html_object *prev, *next;
    html_object *prev_same_tag, *next_same_tag; // closing tags included
    std::span<const html_attribute> attributes; // only those that the tag has
    std::uint32_t start_offset, end_offset;
    std::int32_t width, height; // -1 when absent or not a number
    html_tag_id tag_id;
    bool is_closing;
    size_class width_class, height_class;
    bool style_invisible;
};

struct script_record {
    const html_object* owner;
    string_view text;
    string_view language; // of a script element
    script_record* next;
    script_kind kind;
};

struct style_record {
    const html_object* owner;
    string_view text;
    style_record* next;
    style_kind kind;
};

struct html_hit;

enum parse_flag : std::uint32_t { parse_as_script = 0x1, parse_found_html = 0x2 };

enum content_flag : std::uint32_t {
    content_script_element = 0x1,
    content_script_url = 0x2,
    content_object = 0x4,
    content_classid_30 = 0x8, // named after the flat keyword that marks the kind of object
    content_classid_31 = 0x10,
    content_classid_150 = 0x20,
    content_event_handler = 0x40,
    content_style_keyword = 0x80,
};

enum class remembered : std::uint8_t { unknown, yes, no };

// Positions in a text, as a bit for each of its bytes.
struct position_set {
    std::span<const std::uint8_t> bits;

    // The first position at or after `from`, or not_found.
    std::size_t first_from(std::size_t from) const {
        if (from / 8 >= bits.size())
            return not_found;
        const unsigned below = (1U << (from % 8)) - 1;
        for (std::size_t at = from / 8; at < bits.size(); ++at) {
            const unsigned byte = bits[at] & (at == from / 8 ? ~below : ~0U);
            if (byte != 0)
                return at * 8 + static_cast<unsigned>(std::countr_zero(byte));
            if (at + 1 + sizeof(std::uint64_t) <= bits.size() && zero_word(at + 1))
                at += sizeof(std::uint64_t);
        }
        return not_found;
    }

private:
    bool zero_word(std::size_t at) const {
        std::uint64_t word = 0;
        std::memcpy(&word, bits.data() + at, sizeof word);
        return word == 0;
    }
};

// A flat keyword whose matches in the final script text some terms walk through, one search for each match.
struct walked_keyword {
    // Every question from `asked` to `match` has that answer: the first match at or after `asked`, or not_found.
    struct answer {
        position asked, match;
    };
    flat_id keyword;
    // The latest answers, which never overlap: walks that go over the text again ask mostly what they asked before.
    std::array<answer, 8> answers;
    std::size_t answer_count, oldest_answer;
    std::uint64_t bytes_searched; // by its walks so far
    bool listed;
    bool refused; // memory was refused
    // Every start once listed, overlapping ones too: in order when they are few, or else as a set.
    std::span<const std::uint32_t> starts;
    position_set matches;
    std::size_t last_answer; // in `starts`
};

struct html_tree {
    // From the scan driver.
    string_view object_name;
    std::uint64_t object_size;
    std::int8_t heuristic_level;

    // From the parser.
    std::uint32_t parse_flags;
    bool is_script_file;
    html_object* object_chain;
    std::array<html_object*, tag_id_limit> tag_lists;
    url_object* url_list;
    script_record* script_list; // handlers and script URLs as they were met, then the script elements
    style_record* style_list;   // attributes, then the style elements
    text_buffer script_text;    // all of script_list joined, absent when empty; the script analysis rewrites it
    bool script_text_final;     // once the script analysis has prepared it, which it then leaves alone
    text_buffer style_text;
    std::uint32_t node_count;
    std::uint32_t script_count;
    std::array<std::uint32_t, tag_id_limit> tag_counts;
    std::array<std::uint32_t, attribute_id_limit> attribute_counts;

    // From the script analysis; all 0 or null for a document without script text.
    const strs_found* script_keyword_hits;
    byte_histogram char_histogram;
    std::uint32_t control_char_count;
    std::uint32_t keyword_tally_a, keyword_tally_b;
    std::uint32_t longest_identifier;

    // From all analyses.
    const strs_found* style_keyword_hits;
    html_hit* hit_list;
    std::array<std::uint32_t, 27> heuristic_flags;
    std::array<std::uint32_t, 4> whitelist_flags;
    std::uint32_t content_flags;
    std::int32_t points;
    url_report_block url_report;

    // Answers that would cost a pass over the document each time that they are asked for.
    std::optional<std::uint32_t> anomaly_count;
    std::optional<std::uint32_t> tlds_outside_iframes; // a bit for each tld_id
    bool iframe_servers_marked;
    std::array<remembered, flat_keyword_count> flat_keywords_in_script;
    std::uint64_t script_bytes_searched; // to find those answers
    const needle* flat_keyword_matches;  // by flat_id, once all were searched at once; null before
    // The rules search many keywords, and walk the matches of a few of them more than once.
    std::array<walked_keyword, 16> walked_keywords;
    std::uint32_t walked_keyword_count;
    walked_keyword* last_walked; // the one that the latest search asked for
    std::size_t set_bytes;       // of all their sets of positions
};

inline bool is_whitelisted(const html_tree& doc) {
    return std::ranges::any_of(doc.whitelist_flags, [](std::uint32_t word) { return word != 0; });
}

inline auto objects(const html_tree& doc) {
    return linked<const html_object, &html_object::next>{doc.object_chain};
}

// The opening and closing tags of one kind.
inline auto objects(const html_tree& doc, tag id) {
    return linked<const html_object, &html_object::next_same_tag>{doc.tag_lists[index_of(id)]};
}

// The opening tags of one kind. The analyses walk these, unless a rule asks for closing tags too: a closing tag can
// carry attributes, but it stands for no element of its own.
inline auto opening_objects(const html_tree& doc, tag id) {
    return linked_unless<const html_object, &html_object::next_same_tag, &html_object::is_closing>{
        doc.tag_lists[index_of(id)]};
}

inline auto urls(const html_tree& doc) {
    return linked<const url_object, &url_object::next>{doc.url_list};
}

inline auto snippets(const html_tree& doc) {
    return linked<const script_record, &script_record::next>{doc.script_list};
}

inline const html_attribute* find_attribute(const html_object& object, attribute id) {
    const auto found = std::ranges::find(object.attributes, id, &html_attribute::id);
    return found == object.attributes.end() ? nullptr : &*found;
}

// Absent when the tag lacks the attribute.
inline string_view attribute_text(const html_object& object, attribute id) {
    const html_attribute* found = find_attribute(object, id);
    return found ? found->text : string_view{};
}

inline const url_object* attribute_url(const html_object& object, attribute id) {
    const html_attribute* found = find_attribute(object, id);
    return found ? found->url : nullptr;
}

inline bool has_attributes(const html_object& object, list_of<attribute> ids) {
    return std::ranges::all_of(ids, [&](attribute id) { return find_attribute(object, id) != nullptr; });
}

inline bool lacks_attributes(const html_object& object, list_of<attribute> ids) {
    return std::ranges::none_of(ids, [&](attribute id) { return find_attribute(object, id) != nullptr; });
}

// These take a missing neighbour as no match, so that a rule can look around without checking each step.
inline bool is_tag(const html_object* object, tag id) {
    return object && object->tag_id == id;
}

inline bool is_opening(const html_object* object, tag id) {
    return is_tag(object, id) && !object->is_closing;
}

inline bool is_closing(const html_object* object, tag id) {
    return is_tag(object, id) && object->is_closing;
}

// The object `steps` further on in document order, or null.
inline const html_object* after(const html_object* object, std::size_t steps = 1) {
    for (; object && steps > 0; --steps)
        object = object->next;
    return object;
}

// Whether the objects from `object` on have these tags, opening or closing.
inline bool tags_follow(const html_object* object, list_of<tag> ids) {
    for (const tag id : ids) {
        if (!is_tag(object, id))
            return false;
        object = object->next;
    }
    return true;
}

} // namespace talmiron

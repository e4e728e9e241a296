#include "script/prologue.h"

#include <numeric>

#include "html/text/decoders.h"
#include "html/text/decoding_rounds.h"
#include "html/text/measures.h"
#include "html/text/normalisers.h"
#include "script/terms/terms.h"

namespace talmiron {
namespace {

// "%252525..." would take a round for every two bytes. The rules tell rounds apart only up to five.
constexpr unsigned most_decoding_rounds = 16;

void flag_nested_escapes(const scan& s, unsigned rounds) {
    if (level(s, 1) && rounds > 4)
        set_flag(s, 4, 0x400);
    if (level(s, 1) && rounds == 4)
        set_flag(s, 4, 0x800);
    if (level(s, 1) && rounds == 3)
        set_flag(s, 4, 0x1000);
}

// Neighbouring bytes go to different tables, so that a run of one byte does not wait for its own counter.
void fill_histogram(html_tree& doc) {
    constexpr std::size_t lanes = 4;
    std::array<byte_histogram, lanes> counts{};
    string_view text = doc.script_text;
    for (; text.size() >= lanes; text.remove_prefix(lanes))
        for (std::size_t lane = 0; lane < lanes; ++lane)
            ++counts[lane][byte_value(text[lane])];
    for (const char c : text)
        ++counts[0][byte_value(c)];

    byte_histogram& total = doc.char_histogram;
    for (std::size_t byte = 0; byte < total.size(); ++byte)
        total[byte] = counts[0][byte] + counts[1][byte] + counts[2][byte] + counts[3][byte];
    doc.control_char_count = std::accumulate(total.begin(), total.begin() + ' ', std::uint32_t{0});
}

// A keyword that a name follows. The build checks the lengths against the vocabulary.
struct name_keyword {
    tree_id id;
    std::size_t length;
    int entropy_level; // below it, names are not judged
};

// A name must end within this many bytes to be measured.
constexpr std::size_t name_window = 30;

// Empty when the name does not end within the window. Its first byte may be anything.
string_view name_at(string_view text, position start) {
    const string_view window = slice(text, start, start + name_window);
    for (std::size_t length = 1; length < window.size(); ++length)
        if (!is_identifier_byte(window[length]))
            return head(window, length);
    return {};
}

struct name_measures {
    std::size_t longest = 0;
    std::size_t highest_entropy = 0;
};

name_measures measure_names(const scan& s, const name_keyword& keyword) {
    name_measures names;
    for (const position at : strs_occurrences(s.doc.script_keyword_hits, keyword.id)) {
        const string_view name = name_at(script_text(s), at + keyword.length);
        names.longest = std::max(names.longest, name.size());
        if (level(s, keyword.entropy_level))
            names.highest_entropy = std::max(names.highest_entropy, h3_var_entropy(name));
    }
    return names;
}

} // namespace

void prepare_script_text(const scan& s) {
    text_buffer& text = s.doc.script_text;
    htmlh_remove_silly_quote_trick(text);
    {
        url_decoding decoding(text, s.host);
        const unsigned rounds = decoding.decode_in_rounds(most_decoding_rounds);
        flag_nested_escapes(s, rounds);
        // The statistics see the line feeds that the last normaliser turns into spaces, and the text still shifted.
        fill_histogram(s.doc);
        if (rounds > 0)
            decoding.un_hoverad();
    }
    htmlh_normalize_buffer(text);
    s.doc.script_keyword_hits = strs_search_in_tree(text, *s.engine.keywords.keyword_tree, s.pool);
    s.doc.script_text_final = true;
}

void measure_identifiers(const scan& s) {
    const name_measures after_643 = measure_names(s, {.id = 643, .length = 4, .entropy_level = 2});
    const name_measures after_1262 = measure_names(s, {.id = 1262, .length = 4, .entropy_level = 2});
    const name_measures after_1266 = measure_names(s, {.id = 1266, .length = 9, .entropy_level = 3});
    s.doc.keyword_tally_a = count(s, 643) + count(s, 1262);
    s.doc.keyword_tally_b = count(s, 1266);
    s.doc.longest_identifier = static_cast<std::uint32_t>(after_643.longest);

    for (const std::size_t entropy : {after_643.highest_entropy, after_1262.highest_entropy}) {
        if (entropy == 5)
            set_flag(s, 10, 0x80000);
        if (entropy == 6)
            set_flag(s, 10, 0x100000);
        if (entropy >= 7)
            set_flag(s, 10, 0x200000);
    }
    if (after_1266.highest_entropy == 6)
        set_flag(s, 10, 0x2000000);
    if (after_1266.highest_entropy >= 7)
        set_flag(s, 10, 0x4000000);

    if (level(s, 3) && has_flag(s, 10, 0x200000) && (has_command(s, 78) || has(s, {109})) && has_any(s, {122, 133}) &&
        has_any(s, {128, 123, 124}))
        set_flag(s, 16, 0x20000000);
}

} // namespace talmiron

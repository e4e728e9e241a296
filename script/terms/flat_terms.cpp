#include "script/terms/flat_terms.h"

#include "html/document/needle_search.h"
#include "html/text/normalisers.h"

namespace talmiron {
namespace {

// Real scripts get few rules as far as their flat keywords, and a search for one keyword skips most bytes. A hostile
// script can have hundreds searched; beyond this many bytes, one slower pass for all keywords is the cheaper way.
constexpr std::uint64_t most_bytes_searched_singly = 8 << 20;

// Remembers nothing when there is no memory for it.
void search_script_for_all(const scan& s) {
    const std::span keywords = make_array<needle>(s.pool, flat_keyword_count);
    if (keywords.empty())
        return;
    for (flat_id k = 0; k < flat_id{flat_keyword_count}; ++k)
        keywords[k].text = flat_text(s.engine, k);
    const string_view texts[] = {s.doc.script_text};
    if (!find_needles(s.host, keywords, texts))
        return;
    for (flat_id k = 0; k < flat_id{flat_keyword_count}; ++k)
        s.doc.flat_keywords_in_script[k] = keywords[k].first_haystack != not_found ? remembered::yes : remembered::no;
}

bool script_contains(const scan& s, flat_id k) {
    remembered& answer = s.doc.flat_keywords_in_script[k];
    if (answer == remembered::unknown && present(flat_text(s.engine, k))) {
        s.doc.script_bytes_searched += s.doc.script_text.size;
        if (s.doc.script_bytes_searched > most_bytes_searched_singly && s.host.status == TALMIRON_OK)
            search_script_for_all(s);
    }
    if (answer == remembered::unknown)
        answer = contains(s, s.doc.script_text, k) ? remembered::yes : remembered::no;
    return answer == remembered::yes;
}

bool segments_follow(const scan& s, string_view text, position dot, flat_ids segments) {
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0)
            dot = text.find('.', dot + 1);
        if (dot == not_found || !begins_with(s, tail(text, dot), segments[i]))
            return false;
    }
    return true;
}

} // namespace

position find_flat(const scan& s, string_view text, flat_id k, position from) {
    const position offset = flex_search(*s.engine.keywords.flex, tail(text, from), k);
    return offset == not_found ? not_found : from + offset;
}

bool contains_all(const scan& s, string_view text, flat_ids keywords) {
    return std::ranges::all_of(keywords, [&](flat_id k) { return contains(s, text, k); });
}

bool contains_any(const scan& s, string_view text, flat_ids keywords) {
    return strs_multi_strstr(*s.engine.keywords.flex, text, keywords);
}

bool contains_none(const scan& s, string_view text, flat_ids keywords) {
    return !contains_any(s, text, keywords);
}

bool equals(const scan& s, string_view text, flat_id k) {
    return begins_alike(s, text, k, not_found);
}

bool begins_with(const scan& s, string_view text, flat_id k) {
    return begins_alike(s, text, k, flat_text(s.engine, k).size());
}

bool begins_alike(const scan& s, string_view text, flat_id k, std::size_t length) {
    const string_view keyword = flat_text(s.engine, k);
    return present(keyword) && head(text, length) == head(keyword, length);
}

bool contains_in_order(const scan& s, string_view text, flat_ids keywords, position from) {
    for (const flat_id k : keywords) {
        const position match = find_flat(s, text, k, from);
        if (match == not_found)
            return false;
        from = match + 1;
    }
    return true;
}

bool contains_times(const scan& s, string_view text, flat_id k, std::size_t times, position from) {
    for (; times > 0; --times, ++from) {
        from = find_flat(s, text, k, from);
        if (from == not_found)
            return false;
    }
    return true;
}

position flat_cursor::from(position start) {
    if (!match_ || *match_ < start)
        match_ = find_flat(s_, text_, k_, start);
    return *match_;
}

bool has_flat(const scan& s, flat_ids all) {
    return std::ranges::all_of(all, [&](flat_id k) { return script_contains(s, k); });
}

bool has_any_flat(const scan& s, flat_ids keywords) {
    return std::ranges::any_of(keywords, [&](flat_id k) { return script_contains(s, k); });
}

bool lacks_flat(const scan& s, flat_ids all) {
    return !has_any_flat(s, all);
}

bool has_flat_pair(const scan& s, flat_id first, flat_id second, std::size_t reach) {
    const string_view text = s.doc.script_text;
    for (position at = find_flat(s, text, first); at != not_found;) {
        const position partner = find_flat(s, text, second, at);
        if (partner == not_found)
            return false;
        if (partner - at <= reach)
            return true;
        // Earlier matches would only find the same partner, too far away.
        at = find_flat(s, text, first, partner - reach);
    }
    return false;
}

bool has_dotted_chain(const scan& s, flat_id start, flat_id retry, flat_ids segments) {
    const string_view text = s.doc.script_text;
    for (position match = find_flat(s, text, start); match != not_found;) {
        const position dot = text.find('.', match + 1);
        if (segments_follow(s, text, dot, segments))
            return true;
        // Matches before this dot would only lead to it again.
        match = find_flat(s, text, retry, dot);
    }
    return false;
}

std::size_t dotted_chains(const scan& s, flat_id start, flat_id retry, flat_ids segments) {
    const string_view text = s.doc.script_text;
    std::size_t chains = 0;
    for (position match = find_flat(s, text, start); match != not_found;) {
        const position dot = text.find('.', match + 1);
        if (!segments_follow(s, text, dot, segments)) {
            match = find_flat(s, text, retry, dot);
            continue;
        }
        for (; match < dot; match = find_flat(s, text, retry, match + 1))
            ++chains;
    }
    return chains;
}

bool has_any_flat_without_spaces(const scan& s, flat_ids keywords) {
    const string_view text = s.doc.script_text;
    const temporary_block block(s.host, text.size() + 1);
    if (!block.bytes())
        return false;
    std::ranges::copy(text, block.bytes());
    text_buffer copy{block.bytes(), text.size()};
    htmlh_remove_spaces(copy);
    return contains_any(s, copy, keywords);
}

} // namespace talmiron

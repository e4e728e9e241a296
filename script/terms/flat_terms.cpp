#include "script/terms/flat_terms.h"

#include "html/document/needle_search.h"
#include "html/text/normalisers.h"

namespace talmiron {
namespace {

// Real scripts get few rules as far as their flat keywords, and a search for one keyword skips most bytes. A hostile
// script can have hundreds searched; beyond this many bytes, one slower pass for all keywords is the cheaper way.
constexpr std::uint64_t most_bytes_searched_singly = 8 << 20;

// The search itself, which knows nothing of the script.
position search_flat(const scan& s, string_view text, flat_id k, position from) {
    const position offset = flex_search(*s.engine.keywords.flex, tail(text, from), k);
    return offset == not_found ? not_found : from + offset;
}

bool is_final_script(const scan& s, string_view text) {
    const text_buffer& script = s.doc.script_text;
    return s.doc.script_text_final && text.data() == script.data && text.size() == script.size;
}

// Remembers nothing when there is no memory for it.
void search_script_for_all(const scan& s) {
    const std::span keywords = make_array<needle>(s.pool, flat_keyword_count);
    if (keywords.empty())
        return;
    for (flat_id k = 0; k < flat_id{flat_keyword_count}; ++k)
        keywords[k].text = flat_text(s.engine, k);
    const string_view texts[] = {s.doc.script_text};
    if (!find_needle_starts(s.host, keywords, texts))
        return;
    for (flat_id k = 0; k < flat_id{flat_keyword_count}; ++k)
        s.doc.flat_keywords_in_script[k] = keywords[k].first_haystack != not_found ? remembered::yes : remembered::no;
    s.doc.flat_keyword_matches = keywords.data();
}

// A search of the script for one keyword has cost this many bytes.
void count_single_search(const scan& s, std::uint64_t bytes) {
    s.doc.script_bytes_searched += bytes;
    if (s.doc.script_bytes_searched > most_bytes_searched_singly && !s.doc.flat_keyword_matches &&
        s.host.status == TALMIRON_OK)
        search_script_for_all(s);
}

bool script_contains(const scan& s, flat_id k) {
    remembered& answer = s.doc.flat_keywords_in_script[k];
    if (answer == remembered::unknown && present(flat_text(s.engine, k)))
        count_single_search(s, s.doc.script_text.size);
    if (answer == remembered::unknown)
        answer = contains(s, s.doc.script_text, k) ? remembered::yes : remembered::no;
    return answer == remembered::yes;
}

// A walk that has searched more than the whole text is going over it again. Listing every match costs one more pass,
// and then answers each question with a binary search.
constexpr std::uint64_t passes_before_listing = 1;
// More matches would take more memory than the passes that they save are worth; 8 MiB at most.
constexpr std::size_t most_listed_matches = 1 << 20;
constexpr std::size_t first_list_room = 1024;

walked_keyword* walk_record(const scan& s, flat_id k) {
    const auto known = std::span(s.doc.walked_keywords).first(s.doc.walked_keyword_count);
    if (const auto found = std::ranges::find(known, k, &walked_keyword::keyword); found != known.end())
        return &*found;
    if (known.size() == s.doc.walked_keywords.size())
        return nullptr;
    walked_keyword& added = s.doc.walked_keywords[s.doc.walked_keyword_count++];
    added = walked_keyword{};
    added.keyword = k;
    return &added;
}

// Lists nothing when there are too many matches, or no memory for them. The list grows in host blocks, which the copy
// that stays with the document replaces.
void list_matches(const scan& s, walked_keyword& walked) {
    walked.refused = true;
    const string_view text = s.doc.script_text;
    position* starts = nullptr;
    std::size_t count = 0;
    std::size_t room = 0;
    bool complete = true;
    for (position at = search_flat(s, text, walked.keyword, 0); at != not_found && complete;
         at = search_flat(s, text, walked.keyword, at + 1)) {
        if (count == room) {
            room = room == 0 ? first_list_room : 2 * room;
            auto* const larger = room <= most_listed_matches
                                     ? static_cast<position*>(take_block(s.host, room * sizeof(position)))
                                     : nullptr;
            if (larger)
                std::copy_n(starts, count, larger);
            give_back(s.host, starts);
            starts = larger;
            complete = larger != nullptr;
        }
        if (complete)
            starts[count++] = at;
    }
    if (!complete)
        return;
    const std::span kept = make_array<position>(s.pool, std::max<std::size_t>(count, 1));
    if (kept.data()) {
        std::copy_n(starts, count, kept.data());
        walked.listed = true;
        walked.refused = false;
        walked.starts = kept.first(count);
    }
    give_back(s.host, starts);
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

// Walks go forwards, so the answer is mostly the entry of the previous answer or the one after it.
position listed_from(walked_keyword& walked, position from) {
    const std::span starts = walked.starts;
    const auto answers = [&](std::size_t i) {
        return i < starts.size() && starts[i] >= from && (i == 0 || starts[i - 1] < from);
    };
    std::size_t next = walked.last_answer;
    if (!answers(next) && !answers(++next))
        next = static_cast<std::size_t>(std::ranges::lower_bound(starts, from) - starts.begin());
    walked.last_answer = next;
    return next < starts.size() ? starts[next] : not_found;
}

// What the search for all keywords found answers questions up to each first match; after that, the listed matches
// or the previous answer, if there are, and otherwise a search, which counts towards the budget of both.
position find_in_script(const scan& s, flat_id k, position from) {
    if (const needle* const all = s.doc.flat_keyword_matches) {
        const position first = all[k].first_start;
        if (first == not_found || from <= first)
            return first;
    }
    walked_keyword* const walked = walk_record(s, k);
    if (walked && walked->listed)
        return listed_from(*walked, from);
    if (walked && walked->answered && walked->asked <= from && from <= walked->match)
        return walked->match;

    const string_view text = s.doc.script_text;
    const position match = search_flat(s, text, k, from);
    if (walked) {
        walked->answered = true;
        walked->asked = from;
        walked->match = match;
    }
    if (from < text.size()) {
        const std::uint64_t searched = (match == not_found ? text.size() : match + 1) - from;
        count_single_search(s, searched);
        if (walked && !walked->refused && (walked->bytes_searched += searched) > passes_before_listing * text.size())
            list_matches(s, *walked);
    }
    return match;
}

} // namespace

position find_flat(const scan& s, string_view text, flat_id k, position from) {
    return is_final_script(s, text) ? find_in_script(s, k, from) : search_flat(s, text, k, from);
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

bool has_any_flat_without_spaces(const scan& s, flat_ids keywords) {
    const temporary_block block(s.host, keywords.size() * sizeof(needle));
    if (!block.bytes())
        return false;
    const std::span needles(reinterpret_cast<needle*>(block.bytes()), keywords.size());
    for (std::size_t i = 0; i < keywords.size(); ++i)
        std::construct_at(&needles[i], needle{flat_text(s.engine, keywords[i])});
    // Even an absent script text has a copy without spaces, which is empty.
    const string_view text = present(s.doc.script_text) ? string_view(s.doc.script_text) : string_view("");
    const string_view texts[] = {text};
    return find_needles_ignoring(s.host, needles, texts, ' ') &&
           std::ranges::any_of(needles, [](const needle& n) { return n.first_haystack != not_found; });
}

} // namespace talmiron

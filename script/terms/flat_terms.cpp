#include "script/terms/flat_terms.h"

#include <bit>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/base/words.h"
#include "html/document/needle_search.h"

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

// Walks that have searched the whole text twice are going over it again and again. Listing every match costs two
// passes that skip less than a search does, and then answers each question from the list.
constexpr std::uint64_t passes_before_listing = 2;
// Each search counts as at least this many bytes: where matches lie close, the set-up of each search costs more than
// the bytes it passes over, and a walk through them had better list them soon.
constexpr std::uint64_t search_set_up = 128;
// For all sets of positions of a document together: more would cost more memory than the passes they save are worth.
constexpr std::size_t most_set_bytes = 8 << 20;

// When all records are taken, the one of the keyword whose searches have cost least so far gives way, unless it is
// listed: the keywords that the walks go over again keep theirs.
walked_keyword* find_walk_record(const scan& s, flat_id k) {
    const auto known = std::span(s.doc.walked_keywords).first(s.doc.walked_keyword_count);
    if (const auto found = std::ranges::find(known, k, &walked_keyword::keyword); found != known.end())
        return &*found;
    walked_keyword* chosen = nullptr;
    if (known.size() < s.doc.walked_keywords.size()) {
        chosen = &s.doc.walked_keywords[s.doc.walked_keyword_count++];
    } else {
        for (walked_keyword& other : known)
            if (!other.listed && (!chosen || other.bytes_searched < chosen->bytes_searched))
                chosen = &other;
        if (!chosen)
            return nullptr;
    }
    *chosen = walked_keyword{};
    chosen->keyword = k;
    return chosen;
}

walked_keyword* walk_record(const scan& s, flat_id k) {
    // Most walks ask of one keyword many times over.
    if (walked_keyword* const last = s.doc.last_walked; last && last->keyword == k)
        return last;
    return s.doc.last_walked = find_walk_record(s, k);
}

// A set of positions in a text that stays with the document, as a bit for each byte: an eighth of the text, however
// many positions there are. Null when the document's budget for them is spent, or the pool refuses.
std::uint8_t* new_position_set(const scan& s, std::size_t text_size) {
    const std::size_t bytes = text_size / 8 + 1;
    if (bytes > most_set_bytes - std::min(most_set_bytes, s.doc.set_bytes))
        return nullptr;
    const std::span bits = make_array<std::uint8_t>(s.pool, bytes);
    if (bits.data())
        s.doc.set_bytes += bytes;
    return bits.data();
}

void add_position(std::uint8_t* bits, position at) {
    bits[at / 8] |= static_cast<std::uint8_t>(1U << (at % 8));
}

// Marks with 0x80 each byte of the word that is 0, and no other.
constexpr word zero_bytes(word bytes) {
    constexpr word low_bits = repeated('\x7f');
    return ~(((bytes & low_bits) + low_bits) | bytes | low_bits);
}

// The marked byte that comes first in memory, as its offset in the word; and the marks without it.
unsigned first_marked(word marks) {
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<unsigned>(std::countr_zero(marks)) / 8;
    else
        return static_cast<unsigned>(std::countl_zero(marks)) / 8;
}

word without_first(word marks) {
    if constexpr (std::endian::native == std::endian::little)
        return marks & (marks - 1);
    else
        return marks & ~(word{1} << (63 - std::countl_zero(marks)));
}

// Every start at which the keyword matches, overlapping ones too, in order, for `take` until it answers false. The
// starts that fit the first and the last byte are found eight at a time, with no call and no guess for each.
template <class Take>
void each_match(string_view text, string_view keyword, Take take) {
    if (!present(text) || !present(keyword) || keyword.size() > text.size())
        return;
    // An empty keyword matches at the very end too.
    if (keyword.empty()) {
        for (position at = 0; at <= text.size() && take(at);)
            ++at;
        return;
    }
    const std::size_t last = keyword.size() - 1;
    const position end = text.size() - last; // one past the last start that fits
    const auto matches = [&](position at) { return head(tail(text, at), keyword.size()) == keyword; };
    const word first_bytes = repeated(keyword.front());
    const word last_bytes = repeated(keyword.back());
    position at = 0;
    for (; at + word_size <= end; at += word_size)
        for (word marks = zero_bytes((load_word(text.data() + at) ^ first_bytes) |
                                     (load_word(text.data() + at + last) ^ last_bytes));
             marks != 0; marks = without_first(marks))
            if (const position start = at + first_marked(marks); matches(start) && !take(start))
                return;
    for (; at < end; ++at)
        if (matches(at) && !take(at))
            return;
}

// Four bytes for each start cost no more than the set's bit for each byte of the text, while the starts are at most
// this share of the bytes.
constexpr std::size_t bytes_for_each_listed_start = 32;

// Lists nothing when there is no memory for the list. One pass puts the starts in a host block until they are too
// many, and then in a set.
void list_matches(const scan& s, walked_keyword& walked) {
    walked.refused = true;
    const string_view text = s.doc.script_text;
    const std::size_t few =
        std::min<std::size_t>(text.size() / bytes_for_each_listed_start, std::numeric_limits<std::uint32_t>::max());
    const temporary_block block(s.host, std::max<std::size_t>(few, 1) * sizeof(std::uint32_t));
    auto* const first = reinterpret_cast<std::uint32_t*>(block.bytes());
    if (!first)
        return;
    std::size_t count = 0;
    std::uint8_t* bits = nullptr;
    bool refused = false;
    each_match(text, flat_text(s.engine, walked.keyword), [&](position at) {
        if (count < few) {
            first[count++] = static_cast<std::uint32_t>(at);
            return true;
        }
        if (!bits) {
            bits = new_position_set(s, text.size());
            refused = !bits;
            for (std::size_t i = 0; bits && i < count; ++i)
                add_position(bits, first[i]);
        }
        if (bits)
            add_position(bits, at);
        return !refused;
    });
    if (refused)
        return;
    if (bits) {
        walked.matches = {{bits, text.size() / 8 + 1}};
    } else {
        if (count * sizeof(std::uint32_t) > most_set_bytes - std::min(most_set_bytes, s.doc.set_bytes))
            return;
        const std::span starts = make_array<std::uint32_t>(s.pool, std::max<std::size_t>(count, 1));
        if (!starts.data())
            return;
        s.doc.set_bytes += count * sizeof(std::uint32_t);
        std::copy_n(first, count, starts.data());
        walked.starts = starts.first(count);
    }
    walked.listed = true;
    walked.refused = false;
}

// Walks go forwards, so the answer from a list is mostly that of the question before, or the next start.
position listed_from(walked_keyword& walked, position from) {
    if (!walked.starts.data())
        return walked.matches.first_from(from);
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

// The chains' dots mostly lie a few bytes on: a plain loop finds those sooner than a call does.
position next_dot(string_view text, position from) {
    for (const position near = std::min(text.size(), from + 16); from < near; ++from)
        if (text[from] == '.')
            return from;
    return text.find('.', from);
}

bool keyword_at(string_view text, position at, string_view keyword) {
    if (!present(keyword) || at > text.size() || text.size() - at < keyword.size())
        return false;
    for (std::size_t i = 0; i < keyword.size(); ++i)
        if (text[at + i] != keyword[i])
            return false;
    return true;
}

// The remembered answer to a question from `from`, or null; and then the one asked nearest after `from`, if any.
walked_keyword::answer* known_answer(walked_keyword& walked, position from, walked_keyword::answer*& later) {
    for (walked_keyword::answer& known : std::span(walked.answers).first(walked.answer_count)) {
        if (known.asked <= from && from <= known.match)
            return &known;
        if (known.asked > from && (!later || known.asked < later->asked))
            later = &known;
    }
    return nullptr;
}

// A new answer takes the place of the oldest once all are taken.
void remember_answer(walked_keyword& walked, walked_keyword::answer answer) {
    if (walked.answer_count < walked.answers.size()) {
        walked.answers[walked.answer_count++] = answer;
        return;
    }
    walked.answers[walked.oldest_answer] = answer;
    walked.oldest_answer = (walked.oldest_answer + 1) % walked.answers.size();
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
    walked_keyword::answer* later = nullptr;
    if (walked) {
        if (walked_keyword::answer* const known = known_answer(*walked, from, later))
            return known->match;
    }

    // Up to the nearest later question only: a match that starts before it is whole by then, and without one, that
    // question's answer is this one's too.
    const string_view text = s.doc.script_text;
    const position end =
        later ? std::min(text.size(), later->asked + std::max<std::size_t>(flat_text(s.engine, k).size(), 1) - 1)
              : text.size();
    position match = search_flat(s, head(text, end), k, from);
    if (match == not_found && later) {
        match = later->match;
        later->asked = from;
    } else if (walked && from < text.size()) {
        // Past the end, the answer costs nothing, and each remembered question stays within the text.
        remember_answer(*walked, {from, match});
    }
    if (from < end) {
        const std::uint64_t searched = (match == not_found || match >= end ? end : match + 1) - from;
        count_single_search(s, searched);
        if (walked && !walked->refused &&
            (walked->bytes_searched += std::max(searched, search_set_up)) > passes_before_listing * text.size())
            list_matches(s, *walked);
    }
    return match;
}

// The stretches of the text that reach `reach` bytes past each run of spaces on either side, merged where they meet,
// in order, until `visit` answers false.
template <class Visit>
void each_stretch_near_spaces(string_view text, std::size_t reach, Visit visit) {
    position begin = 0;
    position end = 0;
    for (position at = 0; at < text.size();) {
        const void* const space = std::memchr(text.data() + at, ' ', text.size() - at);
        if (!space)
            break;
        const auto run_begin = static_cast<position>(static_cast<const char*>(space) - text.data());
        position run_end = run_begin + 1;
        while (run_end < text.size() && text[run_end] == ' ')
            ++run_end;
        const position from = run_begin - std::min(run_begin, reach);
        if (end != 0 && from > end && !visit(string_view(text.data() + begin, end - begin)))
            return;
        begin = end == 0 || from > end ? from : begin;
        end = std::min(text.size(), run_end + reach);
        at = run_end;
    }
    if (end != 0)
        visit(string_view(text.data() + begin, end - begin));
}

// A match in the text without its spaces either holds none of them, and is then one of the text itself, or lies
// within a keyword's length of a space. Where spaces are few, the plain answers, which are often known already, and a
// search of the stretches near the spaces answer for a search of all. Nothing when that would not be cheaper.
std::optional<bool> near_spaces_only(const scan& s, string_view text, flat_ids keywords) {
    std::size_t longest = 0;
    for (const flat_id k : keywords) {
        const string_view keyword = flat_text(s.engine, k);
        // The rare keywords that are empty or hold a space are left to the search of all.
        if (keyword.empty() || keyword.find(' ') != string_view::npos)
            return std::nullopt;
        longest = std::max(longest, keyword.size());
    }
    if (keywords.empty() || !is_final_script(s, text))
        return std::nullopt;
    std::size_t stretch_count = 0;
    std::size_t stretch_bytes = 0;
    // Scripts as they are written have spaces everywhere, and are told from the rest after a quarter of them.
    each_stretch_near_spaces(text, longest - 1, [&](string_view stretch) {
        ++stretch_count;
        stretch_bytes += stretch.size();
        return stretch_bytes <= text.size() / 4;
    });
    if (stretch_bytes > text.size() / 4)
        return std::nullopt;
    if (std::ranges::any_of(keywords, [&](flat_id k) { return script_contains(s, k); }))
        return true;
    if (stretch_count == 0)
        return false;

    const temporary_block block(s.host, keywords.size() * sizeof(needle) + stretch_count * sizeof(string_view));
    if (!block.bytes())
        return false;
    const std::span needles(reinterpret_cast<needle*>(block.bytes()), keywords.size());
    for (std::size_t i = 0; i < keywords.size(); ++i)
        std::construct_at(&needles[i], needle{flat_text(s.engine, keywords[i])});
    const std::span stretches(reinterpret_cast<string_view*>(needles.data() + needles.size()), stretch_count);
    std::size_t next = 0;
    each_stretch_near_spaces(text, longest - 1, [&](string_view stretch) {
        std::construct_at(&stretches[next++], stretch);
        return true;
    });
    return find_needles_ignoring(s.host, needles, stretches, ' ') &&
           std::ranges::any_of(needles, [](const needle& n) { return n.first_haystack != not_found; });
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

namespace {

// Where a dotted chain does not stand, the matches of its first segment in so many of the next bytes cost less to try
// than a search for its keywords.
constexpr std::size_t bytes_tried_in_turn = 1024;

// A walk through dotted chains goes from the first match of the start keyword to the dot after it, and from each dot
// to the dot after the next match of the retry keyword. So from its first dot on, it passes exactly the dots whose gap
// from the dot before holds a match of the retry keyword. The chains that it meets are therefore found without the
// walk: each keyword's next match tells how far on the next one can be, so the search leaps from match to match of
// whichever keyword is missing.
class dotted_chain {
public:
    dotted_chain(const scan& s, flat_id start, flat_id retry, flat_ids segments)
        : s_(s), text_(s.doc.script_text), retry_(retry), retry_text_(flat_text(s.engine, retry)), segments_(segments),
          start_(find_flat(s, text_, start)),
          first_dot_(start_ == not_found ? not_found : next_dot(text_, start_ + 1)) {
        for (std::size_t i = 0; i < std::min(segments.size(), texts_.size()); ++i)
            texts_[i] = flat_text(s.engine, segments[i]);
    }

    // The first chain that the walk meets at or after `from`, at its first segment's dot.
    position met_from(position from) const {
        if (!can_stand() || from == not_found || first_dot_ == not_found)
            return not_found;
        const string_view first = text_of(0);
        for (position at = std::max(from, first_dot_); at < text_.size(); at = leap(at + bytes_tried_in_turn)) {
            position dot = not_found;
            bool met = false;
            each_match(slice(text_, at, at + bytes_tried_in_turn + first.size() - 1), first, [&](position offset) {
                dot = at + offset;
                met = stands_at(dot) && matches_leading_to(dot, 1) > 0;
                return !met;
            });
            if (met)
                return dot;
        }
        return not_found;
    }

    // How many matches lead the walk straight to a dot at or after its first, up to `most`: none where it does not
    // pass the dot. Every match before a dot leads to it.
    std::size_t matches_leading_to(position dot, std::size_t most = SIZE_MAX) const {
        if (dot == first_dot_)
            return 1 + (retry_at_dots() || most == 1 ? 0 : matches_within(start_ + 1, dot, most - 1));
        const position gap = text_.rfind('.', dot - 1);
        if (retry_at_dots())
            return keyword_at(text_, gap, retry_text_) ? 1 : 0;
        return matches_within(gap, dot, most);
    }

private:
    // A segment stands at a dot only if it begins with one. Flat keywords are never empty.
    bool can_stand() const {
        for (std::size_t i = 0; i < segments_.size(); ++i)
            if (!starts_with(text_of(i), "."))
                return false;
        return !segments_.empty();
    }

    string_view text_of(std::size_t i) const {
        return i < texts_.size() ? texts_[i] : flat_text(s_.engine, segments_[i]);
    }

    // Such a retry match can only stand at the dot that begins a gap.
    bool retry_at_dots() const { return starts_with(retry_text_, "."); }

    bool stands_at(position dot) const {
        for (std::size_t i = 0; i < segments_.size(); ++i) {
            if (i > 0)
                dot = next_dot(text_, dot + 1);
            if (dot == not_found || !keyword_at(text_, dot, text_of(i)))
                return false;
        }
        return true;
    }

    // The first dot at or after `at` at which the walk can meet a chain, for all that the next matches tell: a chain
    // is met there unless it lies beyond `at`.
    position leap(position at) const {
        at = find_segment(0, at);
        if (at == not_found)
            return not_found;
        // The walk first, as its retry keyword may be rarer than the chain's own.
        if (at != first_dot_ && matches_leading_to(at, 1) == 0) {
            const position match = find_flat(s_, text_, retry_, text_.rfind('.', at - 1));
            return match == not_found ? not_found : next_dot(text_, match + 1);
        }
        position dot = at;
        for (std::size_t i = 1; i < segments_.size(); ++i) {
            dot = next_dot(text_, dot + 1);
            if (dot == not_found)
                return not_found;
            if (!keyword_at(text_, dot, text_of(i))) {
                const position match = find_segment(i, dot);
                return match == not_found ? not_found : dots_before(match, i);
            }
        }
        return at;
    }

    // A match begins with a dot, so it stands at one.
    position find_segment(std::size_t i, position from) const { return find_flat(s_, text_, segments_[i], from); }

    // The dot `count` dots before the one at `dot`, which has at least as many before it.
    position dots_before(position dot, std::size_t count) const {
        for (; count > 0; --count)
            dot = text_.rfind('.', dot - 1);
        return dot;
    }

    std::size_t matches_within(position from, position end, std::size_t most) const {
        std::size_t count = 0;
        for (position match = find_flat(s_, text_, retry_, from); match < end && count < most;
             match = find_flat(s_, text_, retry_, match + 1))
            ++count;
        return count;
    }

    const scan& s_;
    string_view text_;
    flat_id retry_;
    string_view retry_text_;
    flat_ids segments_;
    // Looked up once: as many as the rules write, and the others on each question.
    std::array<string_view, 8> texts_{};
    position start_, first_dot_;
};

} // namespace

std::size_t dotted_chains(const scan& s, flat_id start, flat_id retry, flat_ids segments) {
    const dotted_chain chain(s, start, retry, segments);
    std::size_t chains = 0;
    for (position dot = chain.met_from(0); dot != not_found; dot = chain.met_from(dot + 1))
        chains += chain.matches_leading_to(dot);
    return chains;
}

bool has_dotted_chain(const scan& s, flat_id start, flat_id retry, flat_ids segments) {
    return dotted_chain(s, start, retry, segments).met_from(0) != not_found;
}

bool has_any_flat_without_spaces(const scan& s, flat_ids keywords) {
    // Even an absent script text has a copy without spaces, which is empty.
    const string_view text = present(s.doc.script_text) ? string_view(s.doc.script_text) : string_view("");
    if (const std::optional answer = near_spaces_only(s, text, keywords))
        return *answer;
    const temporary_block block(s.host, keywords.size() * sizeof(needle));
    if (!block.bytes())
        return false;
    const std::span needles(reinterpret_cast<needle*>(block.bytes()), keywords.size());
    for (std::size_t i = 0; i < keywords.size(); ++i)
        std::construct_at(&needles[i], needle{flat_text(s.engine, keywords[i])});
    const string_view texts[] = {text};
    return find_needles_ignoring(s.host, needles, texts, ' ') &&
           std::ranges::any_of(needles, [](const needle& n) { return n.first_haystack != not_found; });
}

} // namespace talmiron

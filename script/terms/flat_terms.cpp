#include "script/terms/flat_terms.h"

#include <limits>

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

// A walk that has searched more than the whole text is going over it again. Listing every match costs one more pass,
// and then answers each question from the list.
constexpr std::uint64_t passes_before_listing = 1;
// A search costs about as much in its set-up as in passing over this many bytes, which counts where matches lie close.
constexpr std::uint64_t search_set_up = 32;
// For all lists of a document together, 8 MiB: more would cost more memory than the passes they save are worth.
constexpr std::size_t most_listed_matches = 2 << 20;
constexpr std::size_t first_list_room = 256;

// When all records are taken, the one of the keyword whose searches have cost least so far gives way, unless it is
// listed: the keywords that the walks go over again keep theirs.
walked_keyword* walk_record(const scan& s, flat_id k) {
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

// Positions in order, which grow in host blocks up to what is left of the document's budget for lists, and then stay
// with the document in one copy from the pool. The first few need no block.
class growing_list {
public:
    explicit growing_list(const scan& s)
        : s_(s), budget_(most_listed_matches - std::min(most_listed_matches, s.doc.matches_listed)) {}
    ~growing_list() { give_back(s_.host, block_); }
    growing_list(const growing_list&) = delete;
    growing_list& operator=(const growing_list&) = delete;

    // False, now and later, once the budget or the host refuses more room.
    bool add(position at) {
        complete_ = complete_ && count_ < budget_;
        if (complete_ && count_ == room_)
            grow();
        if (complete_)
            starts()[count_++] = static_cast<listed_position>(at);
        return complete_;
    }

    std::size_t size() const { return count_; }

    // Empty when the pool refuses.
    std::span<const listed_position> keep() {
        const std::span kept = make_array<listed_position>(s_.pool, std::max<std::size_t>(count_, 1));
        if (!kept.data())
            return {};
        std::copy_n(starts(), count_, kept.data());
        s_.doc.matches_listed += count_;
        return kept.first(count_);
    }

private:
    listed_position* starts() { return block_ ? block_ : first_.data(); }

    void grow() {
        const std::size_t room = std::min(2 * room_, budget_);
        auto* const larger = count_ < room
                                 ? static_cast<listed_position*>(take_block(s_.host, room * sizeof(listed_position)))
                                 : nullptr;
        if (larger)
            std::copy_n(starts(), count_, larger);
        give_back(s_.host, block_);
        block_ = larger;
        room_ = room;
        complete_ = larger != nullptr;
    }

    const scan& s_;
    std::size_t budget_;
    std::array<listed_position, first_list_room> first_;
    listed_position* block_ = nullptr;
    std::size_t count_ = 0;
    std::size_t room_ = first_list_room;
    bool complete_ = true;
};

bool fits_a_list(string_view text) {
    return text.size() <= std::numeric_limits<listed_position>::max();
}

// Lists nothing when there are too many matches, or no memory for them.
void list_matches(const scan& s, walked_keyword& walked) {
    walked.refused = true;
    const string_view text = s.doc.script_text;
    if (!fits_a_list(text))
        return;
    growing_list starts(s);
    bool complete = true;
    // The plain search finds the same first match as the keyword's own, and sets up less for each of many.
    const string_view keyword = flat_text(s.engine, walked.keyword);
    for (position at = find(text, keyword); at != not_found && complete; at = find(text, keyword, at + 1))
        complete = starts.add(at);
    if (!complete)
        return;
    walked.starts = starts.keep();
    walked.listed = walked.starts.data() != nullptr;
    walked.refused = !walked.listed;
}

// A walk through a dotted chain asks these for every match, and most answers lie a few bytes on: a plain loop finds
// those sooner than a call does.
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

// The segments of a dotted chain, whose texts are looked up once for all the dots that a walk tries: as many as the
// rules write, and the others on each try.
class chain_segments {
public:
    chain_segments(const scan& s, flat_ids segments) : s_(s), segments_(segments) {
        for (std::size_t i = 0; i < std::min(segments.size(), texts_.size()); ++i)
            texts_[i] = flat_text(s.engine, segments[i]);
    }

    bool follow(string_view text, position dot) const {
        for (std::size_t i = 0; i < segments_.size(); ++i) {
            if (i > 0)
                dot = next_dot(text, dot + 1);
            const string_view segment = i < texts_.size() ? texts_[i] : flat_text(s_.engine, segments_[i]);
            if (dot == not_found || !keyword_at(text, dot, segment))
                return false;
        }
        return true;
    }

private:
    const scan& s_;
    flat_ids segments_;
    std::array<string_view, 8> texts_{};
};

// The dots that one walk through dotted chains visits, in order. The first few are held as they come, and beyond them
// a bit for each byte of the text, which costs an eighth of the text however many there are.
class visited_dots {
public:
    // A size of 0 keeps none.
    visited_dots(const scan& s, std::size_t text_size) : s_(s), size_(text_size) {}
    ~visited_dots() { give_back(s_.host, bits_); }
    visited_dots(const visited_dots&) = delete;
    visited_dots& operator=(const visited_dots&) = delete;

    // Answers how many have come so far.
    std::size_t add(position dot) {
        if (count_ < first_.size()) {
            first_[count_] = dot;
            return ++count_;
        }
        if (!bits_ && !refused_ && size_ > 0) {
            bits_ = static_cast<std::uint8_t*>(take_block(s_.host, bytes()));
            refused_ = !bits_;
            if (bits_) {
                std::fill_n(bits_, bytes(), std::uint8_t{0});
                for (const position earlier : first_)
                    set(bits_, earlier);
            }
        }
        if (bits_)
            set(bits_, dot);
        return ++count_;
    }

    // What a later walk needs; nothing for a walk of only a few dots, which costs less than its copy.
    std::optional<dot_set> keep() const {
        if (!bits_)
            return std::nullopt;
        const std::span kept = make_array<std::uint8_t>(s_.pool, bytes());
        if (!kept.data())
            return std::nullopt;
        std::copy_n(bits_, bytes(), kept.data());
        return dot_set{kept};
    }

private:
    static void set(std::uint8_t* bits, position at) { bits[at / 8] |= static_cast<std::uint8_t>(1U << (at % 8)); }
    std::size_t bytes() const { return size_ / 8 + 1; }

    const scan& s_;
    std::size_t size_;
    std::array<position, first_list_room> first_{};
    std::size_t count_ = 0;
    std::uint8_t* bits_ = nullptr;
    bool refused_ = false;
};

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
        const std::uint64_t cost =
            std::max<std::uint64_t>((match == not_found ? text.size() : match + 1) - from, search_set_up);
        count_single_search(s, cost);
        if (walked && !walked->refused && (walked->bytes_searched += cost) > passes_before_listing * text.size())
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

// Whether the chain starts at one of the dots. Its second segment has to stand at the dot after the first, so where
// it begins with a dot, its matches, which are often fewer, lead each to the only dot that can start the chain; the
// passes back to those dots cover the text at most once.
bool chain_among(const scan& s, string_view text, const dot_set& dots, const chain_segments& chain, flat_ids segments) {
    const string_view second = segments.size() >= 2 ? flat_text(s.engine, segments[1]) : string_view{};
    if (!starts_with(second, "."))
        return dots.any([&](position dot) { return chain.follow(text, dot); });
    for (position at = find_flat(s, text, segments[1]); at != not_found; at = find_flat(s, text, segments[1], at + 1)) {
        const position dot = at == 0 ? not_found : text.rfind('.', at - 1);
        if (dot != not_found && dots.contains(dot) && chain.follow(text, dot))
            return true;
    }
    return false;
}

bool has_dotted_chain(const scan& s, flat_id start, flat_id retry, flat_ids segments) {
    const string_view text = s.doc.script_text;
    const bool final = is_final_script(s, text);
    const chain_segments chain(s, segments);
    // Each segment has to stand somewhere in the text. A long walk asks first, as the rules that hold the walk do.
    const auto segments_occur = [&] {
        return std::ranges::all_of(segments, [&](flat_id k) { return script_contains(s, k); });
    };
    const auto chains = std::span(s.doc.walked_chains).first(s.doc.walked_chain_count);
    for (const walked_chain& known : chains)
        if (final && known.start == start && known.retry == retry)
            return segments_occur() && chain_among(s, text, known.dots, chain, segments);

    visited_dots dots(s, final ? text.size() : 0);
    for (position match = find_flat(s, text, start); match != not_found;) {
        const position dot = next_dot(text, match + 1);
        if (chain.follow(text, dot))
            return true;
        if (dot != not_found && dots.add(dot) == first_list_room && final && !segments_occur())
            return false;
        // Matches before this dot would only lead to it again.
        match = find_flat(s, text, retry, dot);
    }
    if (chains.size() < s.doc.walked_chains.size())
        if (const auto kept = dots.keep())
            s.doc.walked_chains[s.doc.walked_chain_count++] = {start, retry, *kept};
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

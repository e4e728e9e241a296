// Terms over where the tree keywords stand: the starts of trails, and the distances between their ends. A trail that
// found nothing makes each of them false, so a rule need not check it first.
#pragma once

#include "script/terms/tree_terms.h"

namespace talmiron {

// As the upper end of a window.
inline constexpr std::size_t unlimited = SIZE_MAX;

inline bool count_within(const scan& s, tree_id id, std::uint32_t low, std::uint32_t high) {
    return within(count(s, id), low, high);
}

inline trail first_of(const scan& s, tree_id id) {
    return follow(s).then(id);
}

// Counted from 1.
inline trail nth_of(const scan& s, std::size_t n, tree_id id) {
    return follow(s).then_times(n, id);
}

// The earliest sequence in the whole text; see trail::then_within.
inline trail sequence(const scan& s, std::size_t span, tree_ids ids) {
    return follow(s).then_within(span, ids);
}

// That many, each beginning after the end of the one before.
inline trail sequences(const scan& s, std::size_t times, std::size_t span, tree_ids ids) {
    return follow(s).then_times_within(times, span, ids);
}

// `later` ends `low` to `high` bytes after `earlier`.
inline bool apart(const trail& earlier, const trail& later, std::size_t low, std::size_t high = unlimited) {
    return earlier && later && earlier.at <= later.at && within(later.at - earlier.at, low, high);
}

inline bool precedes(const trail& earlier, const trail& later) {
    return apart(earlier, later, 1);
}

// The trail's last keyword starts in the last `bytes` bytes of the script text.
inline bool near_end(const scan& s, const trail& reached, std::size_t bytes) {
    return reached && s.doc.script_text.size - reached.at <= bytes;
}

// trail::then_within for a trail that only moves forwards. A sequence is kept until the trail comes within a span of
// its end, so no question passes again over what an earlier one has ruled out. The ids stay the caller's.
class sequence_cursor {
public:
    sequence_cursor(std::size_t span, std::span<const tree_id> ids) : span_(span), ids_(ids) {}

    trail after(const trail& reached) {
        if (!reached)
            return reached;
        if (!kept_ || (*kept_ && kept_->at < reached.next + span_))
            kept_ = reached.then_within(span_, {ids_.data(), ids_.size()});
        return *kept_;
    }

private:
    std::size_t span_;
    std::span<const tree_id> ids_;
    std::optional<trail> kept_;
};

} // namespace talmiron

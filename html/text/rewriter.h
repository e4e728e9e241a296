// The scheme that the decoders and removers of this folder share: one pass from left to right that cuts pieces out of
// the caller's buffer and may put shorter ones in their place. What lies between two cuts moves as one block, and not
// at all before the first cut, so a text with nothing to cut costs no more than the search for candidates.
#pragma once

#include "engine/base/text.h"
#include "engine/base/words.h"

#include <bit>
#include <cstring>

namespace talmiron {

// Moves `count` bytes from `from` down to `to` in a buffer of `size` bytes, and may change any byte between `to` and
// `keep`, but none from there on. Cuts in a dense text leave short gaps, whose lengths no processor predicts. Such a
// gap moves as a whole short block where the block can be read within the buffer and written before `keep`.
inline void move_bytes_down(char* data, std::size_t size, position from, position to, std::size_t count,
                            position keep) {
    constexpr std::size_t short_gap = 16;
    if (count <= short_gap && from + short_gap <= size && to + short_gap <= keep) {
        char block[short_gap];
        std::memcpy(block, data + from, short_gap);
        std::memcpy(data + to, block, short_gap);
    } else {
        std::memmove(data + to, data + from, count);
    }
}

class rewriter {
public:
    explicit rewriter(text_buffer& buffer) : target(buffer), data(buffer.data), size(buffer.size) {}

    // Where the last cut ended. From here on the buffer still holds the original text, at its original positions.
    position unread() const { return read; }

    std::size_t output_size() const { return written; }

    // Keeps the text up to `start`, which must not lie before unread(), and drops it from there to `end`.
    void cut(position start, position end) {
        if (start != read && written != read)
            move_down(start, end);
        written += start - read;
        read = end;
    }

    // The output must never grow by more than has been cut.
    void put(char c) { data[written++] = c; }

    // A cut and a put, for cuts that often follow each other without a gap: this one has no branch on that. What lay
    // from `start` to `end` may be gone before `c` is put.
    void replace(position start, position end, char c) {
        if (written != read)
            move_down(start, end);
        written += start - read;
        read = end;
        put(c);
    }

    void take_back(std::size_t count) { written -= count; }

    // Keeps the rest and ends the text. Answers whether it has become shorter.
    bool finish() {
        if (data == nullptr)
            return false;
        cut(size, size);
        data[written] = '\0';
        target.size = written;
        return written < size;
    }

private:
    // Moves what lies between the last cut and the next one, which starts at `start` and ends at `end`.
    void move_down(position start, position end) { move_bytes_down(data, size, read, written, start - read, end); }

    text_buffer& target;
    char* data;
    std::size_t size;
    position read = 0;
    position written = 0;
};

// Calls `examine(out, at)` for each byte `lead` that no earlier cut has taken and whose next byte passes `may_follow`.
// `examine` cuts through the rewriter `out`, or does nothing. Answers whether the text has become shorter.
template <class Test, class Examine>
bool rewrite_at_each(text_buffer& buffer, char lead, Test may_follow, Examine examine) {
    // From each lead that memchr finds, the leads of this many bytes are found at once, without a branch for each
    // byte: in a dense text, whether a byte is a lead is as good as random. At most 32.
    constexpr std::size_t stretch = 32;

    const string_view text = buffer;
    const string_view leads = head(text, text.size() - 1); // the last byte has no follower
    rewriter out(buffer);
    for (position at = leads.find(lead); at != not_found; at = leads.find(lead, at)) {
        const position stop = std::min(at + stretch, leads.size());
        std::uint32_t found = 0;
        for (position next = at; next < stop; ++next)
            found |= std::uint32_t{text[next] == lead} << (next - at);
        // Bytes from unread() on are as they came, so the leads found among them still hold.
        for (; found != 0; found &= found - 1) {
            const position candidate = at + static_cast<position>(std::countr_zero(found));
            if (candidate >= out.unread() && may_follow(text[candidate + 1]))
                examine(out, candidate);
        }
        at = std::max(stop, out.unread());
    }
    return out.finish();
}

// Calls `examine(out, at)` at each place that no earlier cut has taken and at which `Starts` sees what `examine`
// would take, for a text in which such places may be dense. `Starts` tells by the byte `lead` there and at most
// `reach` bytes after it: `in_word(bytes)` answers for the eight places from `bytes` on, with the top bit of each byte
// at which one starts, and may read up to `bytes[7 + reach]`; `at(text, place)` answers for one place and reads only
// within the text. Answers whether the text has become shorter.
template <class Starts, class Examine>
bool rewrite_at_each(text_buffer& buffer, Examine examine) {
    // As in the other form, the starts of this many places are found at once, without a branch for each. A multiple
    // of eight, and at most 32.
    constexpr std::size_t stretch = 32;

    const string_view text = buffer;
    rewriter out(buffer);
    for (position at = text.find(Starts::lead); at != not_found; at = text.find(Starts::lead, at)) {
        const position stop = std::min(at + stretch, text.size());
        std::uint32_t found = 0;
        if (text.size() - at >= stretch + Starts::reach) {
            for (std::size_t eight = 0; eight < stretch; eight += word_size)
                found |= passing_bytes(Starts::in_word(text.data() + at + eight)) << eight;
        } else {
            for (position next = at; next < stop; ++next)
                found |= std::uint32_t{Starts::at(text, next)} << (next - at);
        }
        for (; found != 0; found &= found - 1) {
            const position candidate = at + static_cast<position>(std::countr_zero(found));
            if (candidate >= out.unread())
                examine(out, candidate);
        }
        at = std::max(stop, out.unread());
    }
    return out.finish();
}

} // namespace talmiron

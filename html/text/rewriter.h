// The scheme that the decoders and removers of this folder share: one pass from left to right that cuts pieces out of
// the caller's buffer and may put shorter ones in their place. What lies between two cuts moves as one block, and not
// at all before the first cut, so a text with nothing to cut costs no more than the search for candidates.
#pragma once

#include "engine/base/text.h"

#include <cstring>

namespace talmiron {

class rewriter {
public:
    explicit rewriter(text_buffer& buffer) : target(buffer), data(buffer.data), size(buffer.size) {}

    // Where the last cut ended. From here on the buffer still holds the original text, at its original positions.
    position unread() const { return read; }

    std::size_t output_size() const { return written; }

    // Keeps the text up to `start`, which must not lie before unread(), and drops it from there to `end`.
    void cut(position start, position end) {
        if (start != read && written != read)
            std::memmove(data + written, data + read, start - read);
        written += start - read;
        read = end;
    }

    // The output must never grow by more than has been cut.
    void put(char c) { data[written++] = c; }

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
    text_buffer& target;
    char* data;
    std::size_t size;
    position read = 0;
    position written = 0;
};

// Calls `examine(out, at)` for each byte `lead` that no earlier cut has taken, and answers whether the text has become
// shorter. `examine` cuts through the rewriter `out`, or does nothing.
template <class Examine>
bool rewrite_at_each(char lead, text_buffer& buffer, Examine examine) {
    // In a flood the next candidate is close, and a call of memchr for each would cost more than these few steps.
    constexpr std::size_t near_bytes = 8;

    const string_view text = buffer;
    rewriter out(buffer);
    for (position at = text.find(lead); at != not_found; at = text.find(lead, at)) {
        for (position near_end = at + 1; at < std::min(near_end, text.size());) {
            if (text[at] == lead) {
                examine(out, at);
                at = std::max(at + 1, out.unread());
                near_end = at + near_bytes;
            } else {
                ++at;
            }
        }
    }
    return out.finish();
}

} // namespace talmiron

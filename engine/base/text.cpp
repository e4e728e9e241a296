#include "engine/base/text.h"

#include "engine/base/words.h"

namespace talmiron {

position find(string_view text, string_view needle, position from) {
    if (!present(text) || !present(needle) || needle.size() > text.size() || from > text.size() - needle.size())
        return not_found;
    if (needle.size() <= 1)
        return needle.empty() ? from : text.find(needle.front(), from);

    // A start is worth a comparison only where the first and the last byte both fit.
    const std::size_t last = needle.size() - 1;
    const position end = text.size() - last;
    const word first_bytes = repeated(needle.front());
    const word last_bytes = repeated(needle.back());
    const auto word_has_candidate = [&](const char* at) {
        return has_zero_byte((load_word(at) ^ first_bytes) | (load_word(at + last) ^ last_bytes));
    };

    for (position at = from; at < end;) {
        while (at + word_size <= end && !word_has_candidate(text.data() + at))
            at += word_size;
        for (const position stop = std::min(at + word_size, end); at < stop; ++at) {
            std::size_t same = 0;
            while (same <= last && text[at + same] == needle[same])
                ++same;
            if (same > last)
                return at;
        }
    }
    return not_found;
}

} // namespace talmiron

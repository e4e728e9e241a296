#include "engine/base/text.h"

#include "engine/base/words.h"

namespace talmiron {

position find_likely_start(string_view text, string_view needle, position from) {
    const std::size_t last = needle.size() - 1;
    // A flood of near misses often shares the first and the last byte; few share the second as well.
    const std::size_t second = std::min<std::size_t>(1, last);
    const position end = text.size() - std::min(last, text.size());
    const word first_bytes = repeated(needle.front());
    const word second_bytes = repeated(needle[second]);
    const word last_bytes = repeated(needle.back());
    // The second byte is read only where the first and the last fit, which in most texts is seldom.
    const auto word_has_start = [&](const char* at) {
        const word ends = (load_word(at) ^ first_bytes) | (load_word(at + last) ^ last_bytes);
        return has_zero_byte(ends) && has_zero_byte(ends | (load_word(at + second) ^ second_bytes));
    };

    position at = std::min(from, end);
    while (at + word_size <= end && !word_has_start(text.data() + at))
        at += word_size;
    for (; at < end; ++at)
        if (((text[at] ^ needle.front()) | (text[at + second] ^ needle[second]) | (text[at + last] ^ needle.back())) ==
            0)
            return at;
    return not_found;
}

position find(string_view text, string_view needle, position from) {
    if (!present(text) || !present(needle) || needle.size() > text.size() || from > text.size() - needle.size())
        return not_found;
    if (needle.size() <= 1)
        return needle.empty() ? from : text.find(needle.front(), from);

    for (position at = from; (at = find_likely_start(text, needle, at)) != not_found; ++at) {
        std::size_t same = 1;
        while (same < needle.size() && text[at + same] == needle[same])
            ++same;
        if (same == needle.size())
            return at;
    }
    return not_found;
}

} // namespace talmiron

/*
 * Puts length limits and text tests to one snippet at a time, so hits spread over two snippets
 * never add up to a match.
 */
#include "script/terms/snippet_terms.h"

namespace talmiron {

bool some_snippet(const scan& s, std::size_t low, std::size_t high, text_test* test) {
    return std::ranges::any_of(snippets(s.doc), [&](const script_record& snippet) {
        return within(snippet.text.size(), low, high) && test(s, snippet.text);
    });
}

bool snippet_holds(const scan& s, std::size_t low, std::size_t high, flat_ids keywords) {
    // The length is checked first, so keywords are looked for only in snippets of a fitting size.
    return std::ranges::any_of(snippets(s.doc), [&](const script_record& snippet) {
        return within(snippet.text.size(), low, high) && contains_all(s, snippet.text, keywords);
    });
}

const html_object* owner_of_first_snippet(const scan& s, text_test* test) {
    for (const script_record& snippet : snippets(s.doc))
        if (test(s, snippet.text))
            return snippet.owner;
    return nullptr;
}

} // namespace talmiron

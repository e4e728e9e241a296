/*
 * Looks for fixed substrings in a URL or name, without parsing it. Most tests go through
 * any_starts_before, which compares the first place of each needle with a limit; contains_any sets
 * that limit to the whole text. Only the escape test first cuts the URL down to what stands before
 * its path.
 */
#include "html/text/url_predicates.h"

#include "engine/base/lists.h"

namespace talmiron {
namespace {

constexpr string_view scheme_separator = "://";

bool any_starts_before(string_view text, position end, list_of<string_view> needles) {
    // The first occurrence decides: if it does not start before the end, no later one does. This
    // needs a not_found that never compares below the end.
    return std::ranges::any_of(needles, [&](string_view needle) { return find(text, needle) < end; });
}

bool contains_any(string_view text, list_of<string_view> needles) {
    return any_starts_before(text, text.size(), needles);
}

string_view before_the_path(string_view url) {
    const position separator = find(url, scheme_separator);
    return head(url, url.find('/', separator == not_found ? 0 : separator + scheme_separator.size()));
}

// What an escape of a byte from 0x10 to 0x7F begins with.
bool starts_an_ascii_escape(char first, char second) {
    return first == '%' && second >= '1' && second <= '7';
}

} // namespace

bool htmlh_server_contains_url_encoding(string_view url) {
    constexpr std::size_t escape_size = 3;
    const string_view front = before_the_path(url);
    return contains(front, "&#") ||
           (url.size() >= escape_size && std::ranges::adjacent_find(front, starts_an_ascii_escape) != front.end());
}

bool htmlh_is_servername(string_view text, position end) {
    return any_starts_before(
        text, end, {".de", ".com", ".at", ".ch", ".org", ".gov", ".net", ".mil", ".jp", ".in", ".fr", ".www"});
}

bool htmlh_is_servername_before_at(string_view text, position end) {
    // The last needle, ".www", counts without an '@'.
    return any_starts_before(
        text, end, {".de@", ".com@", ".at@", ".ch@", ".org@", ".net@", ".mil@", ".jp@", ".in@", ".fr@", ".www"});
}

bool htmlh_is_url(string_view text) {
    return !contains(text, " ") && contains_any(text, {scheme_separator, ".de", ".com", ".at", ".ch", ".org", ".in",
                                                       ".jp", ".fr", ".net", ".mil", "www."});
}

position htmlh_find_subtld(string_view text) {
    // For "a.com.de.x" the answer is 5, the place of ".de.", although ".com." stands at 1.
    for (const string_view marker :
         {".de.", ".com.", ".at.", ".ch.", ".org.", ".net.", ".mil.", ".gov.", ".jp.", ".in.", ".fr."})
        if (const position at = find(text, marker); at != not_found)
            return at;
    return not_found;
}

bool shell_command_within(string_view text) {
    return contains_any(text, {"find", "cp", "mv", "rm", "chmod"});
}

} // namespace talmiron

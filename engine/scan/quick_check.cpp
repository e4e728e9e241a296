/*
 * Guesses from keyword matches whether a text is a page, a script or neither. look_for_keywords
 * walks the matches once and gathers them as flags, and h3_quick_html_check turns the flags into
 * one answer by a fixed precedence. The check by name is separate, and choose_parse_flags combines
 * the two unless the keywords already point to a script or to HTML at the very start.
 */
#include "engine/scan/quick_check.h"

#include "html/text/file_names.h"
#include "html/text/measures.h"

namespace talmiron {
namespace {

constexpr std::size_t shortest_content = 10;

// The first bytes of formats that are no web content.
constexpr tree_id veto_ids[] = {1315, 1316};
// These ids are in html_ids too, so a match at position 0 sets both flags. That is why page_start
// has to be asked before html.
constexpr tree_id page_start_ids[] = {1268, 1270, 84, 1271};
constexpr tree_id html_ids[] = {1268, 1269, 84, 1270, 424, 43, 1271, 1272, 1273, 1314};
constexpr tree_id script_marker_ids[] = {1262, 1263, 1264, 643, 68, 1265, 78, 2, 189, 1266, 24, 1267, 141, 113, 946};
// These count for more than an escaped '<'.
constexpr tree_id sure_script_ids[] = {1262, 1263, 141, 113, 1274, 1275, 1276};

struct sightings {
    bool veto = false;
    bool script_before_markup = false;
    bool page_start = false;
    bool html = false;
    bool sure_script = false;
    bool script_marker = false;
};

sightings look_for_keywords(string_view text, const strs_tree& tree) {
    const position first_markup = strsizestr(text, "<", text.size());
    sightings seen;
    strs_for_each_match(tree, text, [&](const strs_match& match) {
        seen.veto |= match.at == 0 && is_one_of(match.id, veto_ids);
        seen.script_before_markup |= match.at < first_markup && is_one_of(match.id, script_marker_ids);
        seen.page_start |= match.at == 0 && is_one_of(match.id, page_start_ids);
        seen.html |= is_one_of(match.id, html_ids);
        seen.sure_script |= is_one_of(match.id, sure_script_ids);
        seen.script_marker |= is_one_of(match.id, script_marker_ids);
        // Returning true asks for the next match. Matches at position 0 never end the walk, since
        // a veto or a page start may still turn up there. HTML seen before the first '<' is not
        // yet certain, because a script marker in that stretch would outrank it: with the '<' at
        // 40, an HTML keyword at 10 goes on and one at 55 stops.
        const bool certain = seen.veto || seen.script_before_markup || (seen.html && match.at >= first_markup);
        return match.at == 0 || !certain;
    });
    return seen;
}

} // namespace

content_guess h3_quick_html_check(string_view text, const h3_engine& engine) {
    // An answer of none does not rule the object out, as choose_parse_flags still goes by its
    // name.
    if (text.size() < shortest_content)
        return content_guess::none;
    const sightings seen = look_for_keywords(text, *engine.keywords.preselection_tree);
    if (seen.veto)
        return content_guess::none;
    if (seen.script_before_markup)
        return content_guess::script;
    if (seen.page_start)
        return content_guess::html_at_start;
    if (seen.html)
        return content_guess::html;
    if (seen.sure_script)
        return content_guess::script;
    if (strsizestr(text, "%3c", text.size()) != not_found)
        return content_guess::html;
    return seen.script_marker ? content_guess::script : content_guess::none;
}

int unicode_script_ending_attached(host_link& host, string_view name) {
    const string_view ending = tail(name, name.rfind('.'));
    if (ending.empty())
        return 0;
    // The name is a read-only view, and h3wcslower changes text in place, so it works on a copy of
    // the ending.
    const temporary_block block(host, ending.size() + 1);
    if (!block.bytes())
        return -1;
    std::ranges::copy(ending, block.bytes());
    text_buffer copy{block.bytes(), ending.size()};
    h3wcslower(copy);
    return script_ending_attached(copy) ? 1 : 0;
}

} // namespace talmiron

// The base rules for packed or encrypted script: chains of member accesses, combinations of keywords, skewed byte
// counts, and the sizes and shapes of known pages. The set has no gate of its own.
#include "script_rules/rule_sets.h"

#include "script/terms/terms.h"

namespace talmiron {
namespace {

// ---- Terms of this set ----

std::uint32_t keyword_total(const scan& s) {
    return count_all_found_strings(s.doc.script_keyword_hits);
}

std::uint32_t tags_with_id(const scan& s) {
    return htmlh_count_attributes_in_tags(s.doc, attribute::id);
}

// Whether a byte occurs more than `times` as often as the letter e.
bool outnumbers_e(const scan& s, char c, std::uint32_t times = 1) {
    // The comparison is strict: with 10 letters e and `times` 3, the byte must occur 31 times. In
    // a text without any e, a single occurrence is enough, so rules that use this also ask for
    // keywords or a minimum count of e.
    return occurrences_of(s, c) > times * occurrences_of(s, 'e');
}

bool any_outnumbers_e(const scan& s, string_view bytes, std::uint32_t times) {
    // Each byte is measured by itself; the counts of several bytes are not added together.
    return std::ranges::any_of(bytes, [&](char c) { return outnumbers_e(s, c, times); });
}

bool script_precedes_html(const scan& s) {
    // Only the first html tag counts, and only the tag directly before it. Without an html tag
    // there is no match.
    const html_object* html = first_tag(s, tag::html);
    return html && is_tag(html->prev, tag::script);
}

bool script_follows_end_of_html(const scan& s) {
    return some_tag(s, tag::html,
                    [](const html_object& html) { return html.is_closing && is_tag(html.next, tag::script); });
}

// The first dot after `from`, if it lies `nearest` to `farthest` bytes on and the segment begins there.
position spaced_segment(const scan& s, position from, std::size_t nearest, std::size_t farthest, flat_id segment) {
    const string_view text = script_text(s);
    // The cut after `farthest` bytes keeps the search short. With `from` 100 and the limits 16 and
    // 24, it looks at 101 to 124 and accepts a dot from 116 on. A dot nearer than that ends the
    // attempt, since no second dot is tried.
    const position dot = head(text, from + farthest + 1).find('.', from + 1);
    return dot != not_found && dot - from >= nearest && begins_with(s, tail(text, dot), segment) ? dot : not_found;
}

// A dotted chain whose dots keep known distances. Those bound the work for each match.
bool has_spaced_chain(const scan& s) {
    const string_view text = script_text(s);
    // Each match of 378 is a possible start, and the search resumes one byte further on, so
    // overlapping matches are tried too. The second distance, 81 to 94, counts from the first dot
    // and not from the match.
    for (position match = find_flat(s, text, 378); match != not_found; match = find_flat(s, text, 378, match + 1)) {
        const position dot = spaced_segment(s, match, 16, 24, 383);
        if (dot != not_found && spaced_segment(s, dot, 81, 94, 382) != not_found)
            return true;
    }
    return false;
}

// ---- The rules, in the order in which they run ----

void pages_with_the_long_chain(const scan& s) {
    // This gate holds for all the rules below. The keywords only need the found-list, so they are
    // asked first, and the chain is searched for only when all five are there.
    if (!has(s, {133, 122, 124, 123, 109}) || !has_dotted_chain(s, 384, 384, {378, 378, 382, 383, 384, 378, 340}))
        return;
    // keyword_sets_and_chains asks for hit 273 later, so this function has to run before it.
    if (lacks(s, {809, 748}))
        add_evidence(s, 273, detection::packed_script, 93);
    // The four size ranges in this function do not overlap, so at most one of those rules can fire
    // for an object. The rule on a script before the html tag has no range and can fire beside any
    // of them.
    if (level(s, 2) && size_within(s, 1300, 5000) && lacks_tags(s, {tag::html, tag::a, tag::img}))
        set_flag(s, 8, 0x4000000);
    if (level(s, 2) && size_within(s, 30000, 35000) && lacks_tags(s, {tag::html, tag::a, tag::img}) && lacks(s, {102}))
        set_flag(s, 12, 0x800);
    if (level(s, 0) && size_within(s, 20001, 22999) && lacks_tags(s, {tag::body}) && lacks(s, {993, 102}))
        add_detection(s, 375, detection::packed_page);
    if (size_within(s, 10000, 15000) && has_tags(s, {tag::html, tag::body}) && lacks_tags(s, {tag::a}))
        set_flag(s, 9, 0x100);
    if (script_precedes_html(s))
        set_flag(s, 9, 0x400);
}

void pages_with_the_short_chain(const scan& s) {
    // Keyword 809 rules out the whole function here, while in the long-chain rules it stops only
    // hit 273.
    if (!has(s, {220, 221, 124, 123}) || has(s, {809}) || !has_dotted_chain(s, 389, 378, {388, 383, 382, 340}))
        return;
    // Hit 266 is what most of pages_without_a_body rests on. It stands for the chain found here,
    // so that those rules need not search for it again.
    add_evidence(s, 266, detection::packed_script, 72);
    // There is no lower limit, so every object of up to 609 bytes that passed the gate and lacks
    // these tags qualifies.
    if (object_size(s) <= 609 && lacks_tags(s, {tag::html, tag::a, tag::img, tag::body, tag::table}))
        set_flag(s, 8, 0x4000);
    if (size_within(s, 10801, 10849) && lacks_tags(s, {tag::html, tag::a, tag::img, tag::body, tag::table}))
        set_flag(s, 8, 0x8000);
}

void chains_and_commands(const scan& s) {
    // The lists come before the chain because the conditions are tried from left to right: one
    // missing or excluded keyword saves the search through the text.
    if (has(s, {248, 122, 124, 109, 263}) &&
        lacks(s, {400, 856, 976, 1020, 1021, 1022, 1059, 368, 1391, 625, 1393, 1392, 678}) &&
        has_dotted_chain(s, 378, 378, {378, 380, 380, 382, 340}))
        add_detection(s, 269, detection::packed_script);
    // Hit 270 is read by the next rule and again by last_chain_and_keyword_sets.
    if (level(s, 0) && has(s, {248, 122, 249, 109, 132}) && has_dotted_chain(s, 378, 378, {380, 379, 380, 340}))
        add_evidence(s, 270, detection::packed_script, 89);
    // Must stay below the rule that adds hit 270. It takes the chain and its keywords as proven
    // and checks only the form of the page.
    if (has_hit(s, 270) && size_within(s, 2501, 3499) && has_tags(s, {tag::html, tag::body, tag::script}) &&
        lacks_tags(s, {tag::a, tag::img, tag::form}) && starts_with_tags(s, {tag::html, tag::head, tag::title}))
        add_detection(s, 353, detection::attack_page);
    if (level(s, 2) && has(s, {123, 124, 109, 294}) && has_dotted_chain(s, 378, 378, {383, 382, 378, 396}))
        add_evidence(s, 272, detection::packed_script, 50);
    // This rule and the next share 292, 293 and 139 and differ in the rest, so a script can match
    // both. The keyword 78 must stand alone here, with no letter on either side.
    if (has(s, {292, 293, 139, 141, 300}) && has_command(s, 78))
        add_detection(s, 271, detection::packed_script);
    if (has(s, {292, 293, 139, 305}) && has_command(s, 78))
        add_detection(s, 275, detection::packed_script);
    if (has(s, {132, 2, 109, 122, 342, 124}) && has_dotted_chain(s, 378, 378, {429, 382, 383, 340}))
        add_detection(s, 276, detection::packed_script);
}

void keyword_sets(const scan& s) {
    // Only presence counts in these sets: the order of the ids and the distances between the
    // keywords play no part.
    if (has(s, {141, 344, 139, 345, 346, 349, 347, 348}))
        add_detection(s, 277, detection::packed_script);
    if (level(s, 2) && has(s, {132, 128, 344, 349, 347, 139, 109, 354, 355, 356}))
        add_evidence(s, 279, detection::packed_script, 59);
    if (lacks_tags(s, {tag::head, tag::a, tag::meta}) && has(s, {383, 225, 215, 134, 189, 387, 140, 58}))
        add_detection(s, 280, detection::packed_script);
    // The 30 bytes bound only the way from 78 to 1181: with 78 at 500, an 1181 at 530 still counts
    // and one at 531 does not. The 388 may follow at any distance, and the search for it begins at
    // the 1181 itself.
    if (level(s, 0) && sequence(s, 30, {78, 1181}).here().then(388) && lacks(s, {591, 613, 982, 760}) &&
        lacks_flat(s, {2027, 2108, 2110, 2115}))
        add_detection(s, 208, detection::packed_script);
    if (level(s, 2) && has(s, {247, 324, 325}) && count(s, 118) <= 9 && lacks(s, {1440}))
        add_evidence(s, 267, detection::packed_script);
}

void telltale_keywords(const scan& s) {
    // One of the three keywords is enough, with no exclusion and no level, so an id added here
    // decides alone.
    if (has_any(s, {535, 537, 538}))
        add_detection(s, 289, detection::packed_script);
    // One keyword of the first list is enough to match, and one of either exclusion list is enough
    // to stop it. Up to four occurrences of 1477 are tolerated.
    if (has_any(s, {543, 545, 544}) && count(s, 1477) <= 4 &&
        lacks(s, {646,  865,  647,  648, 676, 705,  745,  839,  977, 871, 1105,
                  1106, 1107, 1178, 664, 868, 1095, 1099, 1376, 952, 665, 993}) &&
        lacks_flat(s, {2126, 1844, 2434, 1845, 2435}))
        add_detection(s, 291, detection::packed_script);
    if (level(s, 2) && has_tags(s, {tag::html, tag::head, tag::body, tag::h1, tag::script}) &&
        lacks_tags(s, {tag::a, tag::title, tag::style, tag::img}) && has(s, {346, 347, 253, 142, 132, 141, 139}))
        add_evidence(s, 292, detection::packed_script);
    // The meta tags are looked at last, after the keyword lists have ruled out what they can.
    if (has_any(s, {551, 550}) && lacks(s, {840, 1219}) && lacks_flat(s, {1963, 1964, 1966, 1965, 2362}) &&
        !a_tag_contains(s, tag::meta, attribute::content, 2194))
        add_detection(s, 293, detection::packed_script);
    if (has_any(s, {549, 548, 552, 553, 547}) && lacks(s, {880}) && !is_ndb(s) &&
        lacks_flat(s, {1857, 1986, 1987, 1988, 1989, 2241, 1858}))
        add_detection(s, 294, detection::packed_script);
}

void keyword_sets_with_exclusions(const scan& s) {
    if (is_page(s) && size_within(s, 21100, 21600) && lacks_tags(s, {tag::html, tag::head, tag::body, tag::h1}) &&
        has(s, {141, 292, 139, 142, 132, 293}) && has_command(s, 78))
        add_detection(s, 295, detection::packed_script);
    if (level(s, 3) && has(s, {344, 346, 253, 139, 142, 109, 347}) && lacks(s, {725, 625, 1381, 820}) &&
        lacks_flat(s, {2234, 1736}))
        add_evidence(s, 296, detection::packed_script, 99);
    if (level(s, 2) && has(s, {122, 323, 128, 68, 132, 123, 133}) && has_command(s, 78) && has_any(s, {584, 585}))
        add_evidence(s, 297, detection::packed_script, 40);
    // Either 590 alone or 589 and 588 together will do. The seven keywords must then follow one
    // another, the last starting less than 300 bytes after the first: 299 passes, 300 does not.
    if (has(s, {109, 133, 1181, 1053}) && (has(s, {590}) || has(s, {589, 588})) &&
        lacks(s, {612, 704, 759, 778, 824, 840, 884, 894, 618}) &&
        in_order(s, 300, {1053, 1045, 643, 132, 122, 1181, 133}) && !is_ndb(s) && !from_pdf(s))
        add_detection(s, 298, detection::packed_script);
    if (level(s, 2) && has(s, {626, 141, 292, 293, 344, 347, 140, 142}) && lacks(s, {825, 883}) &&
        lacks_flat(s, {2319}))
        add_evidence(s, 299, detection::packed_script);
    if (level(s, 2) && has(s, {627, 141, 132, 344, 347, 142}) && lacks_flat(s, {2238}))
        add_evidence(s, 300, detection::packed_script, 99);
    if (has(s, {503, 464, 123, 248, 124, 122, 636, 139}))
        add_detection(s, 301, detection::packed_script);
}

void keywords_at_known_sizes(const scan& s) {
    // The sets in this function are small, some of only two to four keywords, and the narrow size
    // ranges make up for that. Widening a range leaves little but common keywords to decide.
    if (level(s, 2) && size_within(s, 5101, 5199) && has(s, {109, 221, 220, 123, 124, 122}))
        add_evidence(s, 302, detection::packed_script);
    if (level(s, 3) && size_within(s, 29401, 29499) && has(s, {124, 123, 122, 132, 66}) && has_command(s, 78) &&
        lacks(s, {713, 184, 746, 718}))
        add_evidence(s, 303, detection::packed_script, 99);
    if (level(s, 2) && size_within(s, 6001, 6099) && has(s, {420, 109}) && lacks(s, {614}))
        add_evidence(s, 304, detection::packed_script);
    if (level(s, 2) && size_within(s, 10001, 10999) && has(s, {634, 128, 130, 126}))
        add_evidence(s, 305, detection::packed_script);
    if (level(s, 2) && size_within(s, 54801, 54999) && has(s, {78, 124, 122, 643, 248}) &&
        lacks(s, {671, 641, 595, 751, 642, 409, 82, 837, 881, 237}))
        add_evidence(s, 306, detection::packed_script);
    // Here the tags narrow the match as well: the opening order of the document and three
    // attributes on the body tag are required beside the size and the keywords.
    if (size_within(s, 3001, 4499) && starts_with_tags(s, {tag::html, tag::head, tag::script}) &&
        first_has_attributes(s, tag::body, {attribute::style, attribute::onload, attribute::id}) &&
        has(s, {78, 130, 343, 249, 253, 102, 184}))
        add_detection(s, 307, detection::packed_script);
}

void keyword_sets_and_alternatives(const scan& s) {
    if (level(s, 3) && has(s, {125, 643, 122, 263, 123, 53, 128, 323, 353, 124, 719}) && lacks(s, {883}))
        add_evidence(s, 308, detection::packed_script);
    if (has(s, {78, 124, 122, 123, 133, 736}) && lacks(s, {751}) && lacks_flat(s, {2235, 2164}))
        add_detection(s, 309, detection::packed_script);
    if (starts_with_tags(s, {tag::div}) && has(s, {63, 770, 124, 122, 109, 133}) && lacks(s, {1468, 919}))
        add_detection(s, 204, detection::packed_script);
    // Only an upper size limit is set. Either 78 or 109 completes the set of four, while a single
    // one of the excluded keywords stops the rule.
    if (object_size(s) <= 999'999 && has(s, {771, 132, 220, 124, 123}) && has_any(s, {78, 109}) &&
        lacks(s, {732, 833, 642, 862, 866, 905, 734, 937, 938, 939, 940, 237, 958, 978, 979, 980, 767}) &&
        lacks_flat(s, {2357}))
        add_detection(s, 310, detection::packed_script);
    // Each of the three groups must supply a keyword of its own; two from the same group do not
    // make up for an empty one.
    if (level(s, 3) && has_any(s, {798, 799}) && has_any(s, {795, 796, 797}) && has_any(s, {800, 802, 801}) &&
        lacks(s, {751}) && lacks_flat(s, {2256, 2258, 2259, 2257}))
        set_flag(s, 17, 0x100);
    if (has(s, {805, 109, 124, 248, 2}))
        add_detection(s, 311, detection::packed_script);
}

void known_pages(const scan& s) {
    // This rule needs the applet, html and body tags that the next one excludes, so those two
    // never fire together. It has no size range and can coincide with the third.
    if (has_tags(s, {tag::html, tag::body, tag::applet}) && lacks_tags(s, {tag::head, tag::title}) &&
        has(s, {122, 221, 220, 123, 124}))
        add_detection(s, 312, detection::packed_script);
    if (size_within(s, 9751, 9849) && has_tags(s, {tag::script}) &&
        lacks_tags(s, {tag::html, tag::body, tag::applet, tag::head, tag::title}) &&
        has(s, {464, 122, 249, 133, 124, 109, 323}))
        add_detection(s, 313, detection::packed_script);
    if (size_within(s, 8451, 9499) && has_tags(s, {tag::script, tag::html, tag::body, tag::div}) &&
        lacks_tags(s, {tag::head, tag::a, tag::p, tag::title}) && has(s, {771, 122, 221, 220, 123, 78, 253}))
        add_detection(s, 314, detection::packed_script);
    // The meta content is checked last because that means going through tags, while the size and
    // the keywords settle most objects before it.
    if (level(s, 2) && size_within(s, 12401, 12499) && has(s, {78, 124, 122, 133, 123, 68, 103}) &&
        lacks(s, {968, 816, 927}) && !a_tag_contains(s, tag::meta, attribute::content, 2317))
        add_evidence(s, 315, detection::packed_script);
}

void bare_scripts(const scan& s) {
    if (level(s, 2) && is_script_file(s) && s.doc.keyword_tally_b <= 1 && has(s, {125, 133, 122, 124, 123}) &&
        lacks(s, {102, 929, 294}) && lacks_flat(s, {2320}))
        add_evidence(s, 317, detection::packed_script);
    if (level(s, 2) && is_script_file(s) && has(s, {415, 133, 122, 124, 78}) &&
        lacks(s, {40, 249, 934, 985, 885, 785}) && lacks_flat(s, {2237, 2236}))
        add_evidence(s, 318, detection::packed_script);
    // Unlike the two rules above, this one does not ask for a script file. It limits both tallies
    // instead and leaves out script that came from a Flash file.
    if (level(s, 2) && s.doc.keyword_tally_a <= 1 && s.doc.keyword_tally_b <= 1 && has(s, {2, 78, 343, 933, 294}) &&
        lacks(s, {257, 418, 919, 642, 941, 837, 227, 739}) && !from_swf(s))
        add_evidence(s, 319, detection::packed_script);
}

void skewed_counts(const scan& s) {
    // The floor of 101 control characters matters: without it, a short text with hardly any e
    // would pass on the comparison alone.
    if (level(s, 2) && lacks_tags(s, {tag::html}) && s.doc.control_char_count >= 101 &&
        s.doc.control_char_count > occurrences_of(s, 'e') && has(s, {2, 122, 124, 123}) && has_command(s, 78) &&
        lacks(s, {739, 409, 751, 213, 1286, 642, 211, 777}) && lacks_flat(s, {2024, 2060, 2061, 2522, 2523, 2062}))
        add_evidence(s, 8, detection::packed_script);
    // The two tallies are set against each other: at least 121 for the first and at most 19 for
    // the second, so the first is more than six times the second.
    if (level(s, 3) && size_within(s, 10001, 31999) && s.doc.keyword_tally_a > 120 &&
        within(s.doc.keyword_tally_b, 3, 19) && has(s, {248, 122, 103, 34, 422}) &&
        lacks(s, {822, 773, 708, 51, 837, 732, 833}))
        add_evidence(s, 9, detection::packed_script);
    // With 301 letters e as the least, there must be 302 each of =, ; and +, and 603 single
    // quotes, which makes 1810 bytes of these five alone. The pair 1292 and 1070 excludes only
    // when both are present, unlike the ids given to lacks.
    if (occurrences_of(s, 'e') >= 301 && outnumbers_e(s, '=') && outnumbers_e(s, '\'', 2) && outnumbers_e(s, ';') &&
        outnumbers_e(s, '+') && has_command(s, 78) && count(s, 1385) <= 9 && lacks(s, {418, 1079, 1115, 919}) &&
        !has(s, {1292, 1070}) && lacks_flat(s, {1742, 1929, 2199}))
        add_detection(s, 13, detection::packed_script);
    // Any one of the last three tests is enough. By the third, 41 carets, the fewest allowed,
    // outweigh up to 122 letters e, since three times 41 is 123.
    if (occurrences_of(s, '^') > 40 && has(s, {130, 66, 53, 133, 122, 353, 2, 293, 124}) && count(s, 122) > 1 &&
        lacks(s, {642}) &&
        (stat_has_many_numbers(histogram(s)) || stat_has_many_calcs(histogram(s)) ||
         3 * occurrences_of(s, '^') > occurrences_of(s, 'e')))
        add_detection(s, 19, detection::packed_script);
}

void short_sets_and_exact_counts(const scan& s) {
    if (level(s, 2) && has(s, {1003}) && lacks_flat(s, {2238}))
        add_evidence(s, 20, detection::packed_script);
    if (level(s, 2) && has(s, {1011, 220, 123, 124}) && has_command(s, 78))
        add_evidence(s, 29, detection::packed_script);
    // Repeated ids need separate occurrences: two of 132 and three of 78, in this order. The last
    // keyword may start up to and including 400 bytes after the first, one more than in_order
    // would allow.
    if (level(s, 2) && has_tags(s, {tag::script, tag::iframe}) && lacks_tags(s, {tag::a, tag::html, tag::body}) &&
        has(s, {220, 123, 124}) && has_command(s, 78) && sequence(s, 400, {132, 132, 220, 78, 123, 78, 1181, 78}))
        add_evidence(s, 30, detection::packed_script);
    // These counts are exact, so one more or one fewer of the first five keywords breaks the
    // match. Only 1013 is open upwards, from 11 on.
    if (count(s, 124) == 3 && count(s, 773) == 2 && count(s, 248) == 4 && count(s, 249) == 4 && count(s, 128) == 2 &&
        count(s, 1013) > 10)
        add_detection(s, 31, detection::packed_script);
}

void unprintable_bytes(const scan& s) {
    // All five bytes must stand out at once. For 10 letters e that means at least 301, 31, 111, 61
    // and 151 occurrences, in the order of the tests.
    if (level(s, 2) && has(s, {2}) && outnumbers_e(s, '\x0c', 30) && outnumbers_e(s, '\x11', 3) &&
        outnumbers_e(s, '\x1a', 11) && outnumbers_e(s, '\x1b', 6) && outnumbers_e(s, '\x1e', 15))
        add_evidence(s, 32, detection::packed_script);
    // Each keyword must occur exactly once, and then a single outstanding byte is enough. In the
    // string, a hex escape must be followed by another escape or the end, because C++ reads any
    // hex digits after it as part of the same escape.
    if (level(s, 2) && count(s, 2) == 1 && count(s, 78) == 1 && count(s, 122) == 1 && count(s, 124) == 1 &&
        count(s, 123) == 1 &&
        (any_outnumbers_e(s, "\x89\x99\xa0\xb9\xba\xbb\xbf\xc3\xc9\xd6\xe4\xf4\xf5\xff", 30) ||
         outnumbers_e(s, '\xbe', 20)))
        add_evidence(s, 33, detection::packed_script);
}

void keyword_sequences(const scan& s) {
    if (level(s, 2) && count(s, 1014) == 1)
        add_evidence(s, 36, detection::packed_script);
    // No span is given, so the 28 keywords may lie any distance apart. Each still needs its own
    // occurrence, so eight of 323 are required, for instance.
    if (level(s, 2) && lacks(s, {1073, 418, 1370, 856}) &&
        in_order(s, {323, 124, 128, 128, 128, 128, 128, 323, 124, 323, 124, 128, 128, 128,
                     128, 323, 124, 323, 124, 323, 124, 128, 323, 124, 128, 124, 323, 78}))
        add_evidence(s, 55, detection::packed_script);
    if (level(s, 2) && stat_has_instable_chars(histogram(s)) && in_order(s, 400, {1053, 126, 323, 1181, 1158}) &&
        !is_ps(s))
        add_evidence(s, 131, detection::packed_script);
    // The keyword lists and the order come first, and the four walks over links and sources come
    // last. A single hit in any of those attributes stops the rule.
    if (level(s, 2) && has(s, {126, 130, 1181, 248, 249, 464}) && lacks(s, {1443}) &&
        in_order(s, 250, {1181, 1181, 1181, 263, 122}) && lacks_flat(s, {2387, 2390, 2411}) &&
        !a_tag_contains(s, tag::a, attribute::href, 2386) && !a_tag_contains(s, tag::link, attribute::href, 2389) &&
        !a_tag_contains(s, tag::script, attribute::src, 2510) && !a_tag_contains(s, tag::a, attribute::href, 2388))
        add_evidence(s, 135, detection::packed_script);
    if (in_order(s, 300, {128, 645, 645, 128, 35, 353}))
        add_detection(s, 140, detection::packed_script);
    // Repeats the sequence of the rule above and asks for more, so whatever matches here has
    // matched there too. A change to the sequence belongs in both places.
    if (has(s, {776}) && in_order(s, 300, {128, 645, 645, 128, 35, 353}) &&
        in_order(s, 200, {53, 1436, 716, 1045, 34, 128}))
        add_detection(s, 141, detection::packed_script);
}

void pages_with_inputs(const scan& s) {
    // The rules below can count on an input tag, no a tag, at least 16 occurrences of 643 and the
    // whole keyword set.
    if (!has_tags(s, {tag::input}) || has_tags(s, {tag::a}) || count(s, 643) <= 15 ||
        !has(s, {1434, 1435, 1054, 63, 68, 122, 123, 133, 1053, 1181, 1156}))
        return;
    if (level(s, 4) && object_size(s) >= 5001 && has_tags(s, {tag::body}) && lacks_tags(s, {tag::br, tag::div}))
        add_detection(s, 143, detection::packed_script);
    // This is no alternative to the rule above: a document of 5001 to 11999 bytes with a body but
    // no br, div or form can match both.
    if (size_within(s, 5001, 11999) && lacks_tags(s, {tag::form}) && in_order(s, 100, {643, 1434, 1435, 1054}))
        add_detection(s, 144, detection::packed_script);
}

void lone_scripts(const scan& s) {
    if (object_size(s) >= 501 && node_count(s) == 2 && has(s, {53, 1436, 716, 34, 128, 645, 35, 353}) &&
        lacks(s, {1341, 1092, 785, 239, 1116, 816, 748, 1152, 1261, 1340}) &&
        lacks_flat(s, {1881, 1880, 1882, 1921, 2034, 2035, 2036, 2037, 1879}))
        add_detection(s, 145, detection::packed_script);
    // Close to the rule above, but with a size limit in place of the exclusions. It wants four of
    // 645 instead of one, and two tight sequences, the first with its last keyword less than 50
    // bytes after its first.
    if (size_within(s, 501, 1999) && node_count(s) == 2 && has(s, {53, 1436, 716, 34, 128, 35, 353}) &&
        count(s, 645) >= 4 && in_order(s, 50, {53, 1436, 716, 1045, 643}) && in_order(s, 200, {128, 35, 353}))
        add_detection(s, 146, detection::packed_script);
}

void numbers_and_short_sequences(const scan& s) {
    // All three number tests must hold on the same histogram; one sign of many numbers is not
    // enough.
    if (level(s, 2) && object_size(s) >= 15001 && lacks_tags(s, {tag::body, tag::a, tag::img}) &&
        stat_has_many_numbers(histogram(s)) && stat_has_a_prominent_number(histogram(s)) &&
        stat_has_many_calcs(histogram(s)) && has(s, {1439, 1263, 343, 122, 132, 1447}) && lacks(s, {1266, 109}))
        add_evidence(s, 149, detection::packed_script);
    // The two sequences are checked separately, so they need not share the same 643 or the same
    // 1352.
    if (level(s, 3) && has(s, {35, 68, 645}) && lacks(s, {1019, 1475, 950}) && in_order(s, 30, {643, 1352, 1045}) &&
        in_order(s, 40, {643, 323, 1352}) && lacks_flat(s, {2231, 2233, 2232}))
        add_evidence(s, 150, detection::packed_script);
}

void fragments_with_many_ids(const scan& s) {
    // Counted once and kept, because the gate and the node limits below both use it.
    const std::uint32_t ids = tags_with_id(s);
    // What goes on has at least 31 ids and at most 199 keyword hits in all.
    if (ids <= 30 || !lacks_tags(s, {tag::html, tag::input, tag::table}) || !has(s, {63, 92}) || keyword_total(s) > 199)
        return;
    // An opening and a closing tag for each id, and little else.
    if (level(s, 4) && nodes_within(s, 2 * ids, 2 * ids + 29) && has_any(s, {78, 109}))
        add_evidence(s, 153, detection::packed_script);
    // The same conditions without the node limits, so a document that gets 153 gets 154 as well.
    // For 40 ids, the rule above takes only 80 to 109 nodes.
    if (level(s, 4) && has_any(s, {78, 109}))
        add_evidence(s, 154, detection::packed_script);
    if (length_within(s, 501, 1999) && has(s, {109, 68, 1181, 796, 343, 1182, 122, 249, 248}) &&
        in_order(s, 100, {1298, 63, 92, 1045}))
        add_detection(s, 155, detection::packed_script);
}

void scripts_with_few_keywords(const scan& s) {
    // The two counts demand at least three each of 1472 and 1184, so in the set itself only 1471
    // and 128 add anything. The total keeps out scripts that are rich in other keywords.
    if (length_within(s, 5001, 9999) && has_tags(s, {tag::html, tag::head, tag::script, tag::body}) &&
        lacks_tags(s, {tag::input, tag::a, tag::table}) && has(s, {1471, 1472, 128, 1184}) && count(s, 1472) > 2 &&
        count(s, 1184) > 2 && keyword_total(s) <= 99)
        add_detection(s, 157, detection::packed_script);
    if (length_within(s, 451, 849) &&
        lacks_tags(s, {tag::html, tag::head, tag::body, tag::input, tag::a, tag::table}) && has(s, {837, 1352, 1430}) &&
        count(s, 128) == 3 && count(s, 1045) > 4 && keyword_total(s) <= 99 && in_order(s, 80, {1045, 837, 1045}))
        add_detection(s, 162, detection::packed_script);
    // A large object with hardly any keywords: at least 15001 bytes and at most 49 hits come to
    // more than 300 bytes for each hit.
    if (object_size(s) >= 15001 && lacks_tags(s, {tag::html, tag::head, tag::body, tag::input, tag::a, tag::table}) &&
        has(s, {247, 127, 1511, 1512}) && count(s, 247) > 4 && keyword_total(s) <= 49)
        add_detection(s, 195, detection::packed_script);
}

void keyword_sets_and_chains(const scan& s) {
    if (level(s, 3) && size_within(s, 20481, 20519) && has(s, {769, 78, 2, 124, 122, 123, 353, 53, 248}))
        add_evidence(s, 316, detection::packed_script);
    if (level(s, 2) && has(s, {128, 9, 125, 134, 422, 263, 92}))
        add_evidence(s, 290, detection::packed_script);
    if (level(s, 2) && has(s, {248, 122, 249, 126, 250, 132, 253}) && lacks(s, {1381}) &&
        has_dotted_chain(s, 378, 378, {379, 380, 379, 380, 381}))
        add_evidence(s, 268, detection::packed_script);
    // Hit 273 comes from pages_with_the_long_chain, so the chain need not be searched for again.
    if (has_hit(s, 273) && size_within(s, 15501, 18499) && starts_with_tags(s, {tag::script}))
        set_flag(s, 10, 0x20);
    // The spaced chain and the plain search for 0x both read the script text, so they stand behind
    // the level and the keywords.
    if (level(s, 2) && has(s, {253, 122, 124, 123, 132}) && has_command(s, 78) && has_spaced_chain(s) &&
        contains(script_text(s), "0x"))
        add_evidence(s, 274, detection::packed_script, 98);
}

void lone_keywords_and_trailing_scripts(const scan& s) {
    if (level(s, 0) && size_within(s, 9001, 10999) &&
        has_tags(s, {tag::style, tag::html, tag::head, tag::body, tag::script}) && lacks_tags(s, {tag::a, tag::img}) &&
        has(s, {128, 127, 2}))
        set_flag(s, 10, 0x800);
    // The same two ids as in the rule for hit 304, but without its size range and without 109. An
    // object that earns 304 therefore earns 281 too.
    if (level(s, 2) && has(s, {420}) && lacks(s, {614}))
        add_evidence(s, 281, detection::packed_script, 29);
    if (level(s, 3) && has(s, {304, 132, 344, 142}))
        add_evidence(s, 282, detection::packed_script, 9);
    // The page walk for a script after the closing html tag comes last, when the keywords have
    // already agreed.
    if (level(s, 2) && has(s, {130, 343, 132, 122, 133, 124, 353, 66}) && lacks(s, {531, 1279, 595, 732}) &&
        script_follows_end_of_html(s))
        add_evidence(s, 283, detection::packed_script, 79);
    if (level(s, 3) && lacks_tags(s, {tag::html, tag::a, tag::style}) &&
        has(s, {122, 249, 124, 133, 132, 323, 253, 109}) && has_any(s, {465, 464}) && lacks(s, {12}))
        add_evidence(s, 284, detection::packed_script, 1);
    if (has(s, {485}) && has_command(s, 78) && lacks(s, {610, 922, 918}) && lacks_flat(s, {2415}))
        add_detection(s, 285, detection::packed_script);
    if (level(s, 2) && has(s, {490}))
        add_evidence(s, 287, detection::packed_script);
    // The keyword decides alone here. It also belongs to the set for hit 301, so a script with
    // that set gets both hits when level 3 is on.
    if (level(s, 3) && has(s, {503}))
        add_evidence(s, 288, detection::packed_script, 99);
}

void pages_without_a_body(const scan& s) {
    if (level(s, 0) && size_within(s, 4001, 4999) && lacks_tags(s, {tag::body}) && has(s, {129, 361}))
        add_detection(s, 373, detection::packed_page);
    // The rules on hit 266 overlap in part: an object of 5200 bytes without body and html tags
    // sets this flag and, at level 0, also gets 376. Between 6700 and 7500 bytes none of them
    // applies.
    if (has_hit(s, 266) && size_within(s, 5001, 6699) && lacks_tags(s, {tag::body, tag::html}))
        set_flag(s, 7, 0x40000);
    if (level(s, 0) && has_hit(s, 266) && size_within(s, 7501, 13499) && lacks_tags(s, {tag::body}))
        add_detection(s, 374, detection::packed_page);
    if (level(s, 0) && has_hit(s, 266) && size_within(s, 3001, 5499) && lacks_tags(s, {tag::body}))
        add_detection(s, 376, detection::packed_page);
}

void last_chain_and_keyword_sets(const scan& s) {
    if (level(s, 2) && has(s, {133, 109, 124, 123, 132}) && has_dotted_chain(s, 341, 378, {384, 382, 383, 340}))
        add_evidence(s, 260, detection::packed_script);
    if (has(s, {219, 109, 124, 123, 132}) && lacks(s, {619}))
        add_detection(s, 265, detection::suspect_redirect);
    if (level(s, 2) && has(s, {139, 142, 140, 141, 246}))
        add_evidence(s, 261, detection::packed_script);
    // The counterpart of the rule for hit 353, resting on the same hit 270. Their size ranges lie
    // far apart, so a page can match only one of them.
    if (has_hit(s, 270) && size_within(s, 75001, 84999) && has_tags(s, {tag::html, tag::body, tag::script}) &&
        lacks_tags(s, {tag::img, tag::form}) && starts_with_tags(s, {tag::html}))
        add_detection(s, 352, detection::attack_page);
}

} // namespace

void script_crypt_rules(const scan& s) {
    // The first three calls must stay ahead of the later ones that build on their hits: 273 is
    // read by keyword_sets_and_chains, 266 by pages_without_a_body and 270 by
    // last_chain_and_keyword_sets. If one is moved behind its reader, the rules there cannot see
    // the hit.
    pages_with_the_long_chain(s);
    pages_with_the_short_chain(s);
    chains_and_commands(s);
    keyword_sets(s);
    telltale_keywords(s);
    keyword_sets_with_exclusions(s);
    keywords_at_known_sizes(s);
    keyword_sets_and_alternatives(s);
    known_pages(s);
    bare_scripts(s);
    skewed_counts(s);
    short_sets_and_exact_counts(s);
    unprintable_bytes(s);
    keyword_sequences(s);
    pages_with_inputs(s);
    lone_scripts(s);
    numbers_and_short_sequences(s);
    fragments_with_many_ids(s);
    scripts_with_few_keywords(s);
    keyword_sets_and_chains(s);
    lone_keywords_and_trailing_scripts(s);
    pages_without_a_body(s);
    last_chain_and_keyword_sets(s);
}

} // namespace talmiron

// The base rules for script that was taken out of a PDF document. They ask for far less than the rules for pages,
// and nearly all of them run at every level.
#include "script_rules/rule_sets.h"

#include "script/terms/terms.h"

namespace talmiron {
namespace {

// ---- Terms of this set ----

std::uint32_t distinct_keywords(const scan& s) {
    // One rule uses this as a floor and another as a ceiling: 46 wants at least two, 79 at most
    // two, so a script with exactly two passes this part of both.
    return strs_count_stringtypes(s.doc.script_keyword_hits);
}

bool each_more_than(const scan& s, string_view bytes, std::uint32_t bound) {
    // The comparison is strict and made for each byte by itself: a single byte whose count equals
    // the bound fails the whole test. With a bound of 0, each byte has to occur at least once.
    return std::ranges::all_of(bytes, [&](char c) { return occurrences_of(s, c) > bound; });
}

bool each_fewer_than(const scan& s, string_view bytes, std::uint32_t bound) {
    // Strict as well: a bound of 20 lets through at most 19 of each byte, and a byte that does not
    // occur passes. A bound of 0 could not be met.
    return std::ranges::all_of(bytes, [&](char c) { return occurrences_of(s, c) < bound; });
}

// ---- The rules, in the order in which they run ----

void keyword_sets(const scan& s) {
    // The rules are separate tests with no return between them, so a script can collect several
    // numbers. Where a rule has an exclusion list, one keyword from it is enough to stop that
    // rule, but not the others.
    if (from_pdf(s) && has(s, {78, 2, 248, 249}) && lacks(s, {913, 929, 930, 931, 932, 1092, 1297}))
        add_detection(s, 211, detection::pdf_script);
    if (from_pdf(s) && has_any(s, {418, 1002}))
        add_detection(s, 212, detection::pdf_script);
    // Keyword 1323 is tolerated up to four times, unlike the keywords in the exclusion list, where
    // a single one is too many.
    if (from_pdf(s) && has(s, {133, 124}) && has_any(s, {122, 344}) && count(s, 1323) <= 4 &&
        lacks(s, {675, 929, 930, 931, 932, 973, 1019, 1018, 1031, 1032, 1092, 1297, 856}) && !is_ps(s))
        add_detection(s, 213, detection::pdf_script);
    if (from_pdf(s) && has(s, {78, 124, 128, 122, 68}) && lacks(s, {856, 675, 972, 910}))
        add_detection(s, 214, detection::pdf_script);
    if (from_pdf(s) && has(s, {221, 78}) && lacks(s, {675, 849, 911, 1258, 1390, 915}))
        add_detection(s, 215, detection::pdf_script);
    // Keyword 125 is enough by itself here, with no exclusions and no question about is_ps.
    if (from_pdf(s) && has(s, {125}))
        add_detection(s, 216, detection::pdf_script);
    if (from_pdf(s) && has(s, {78, 133, 344}) &&
        lacks(s, {882, 675, 912, 409, 911, 913, 914, 921, 932, 909, 642, 1151, 1152, 1380}) && !is_ps(s))
        add_detection(s, 217, detection::pdf_script);
    if (from_pdf(s) && has(s, {773, 248, 124, 249}) && lacks(s, {1031}))
        add_detection(s, 218, detection::pdf_script);
    if (from_pdf(s) && has(s, {464, 78}) && lacks(s, {910}))
        add_detection(s, 219, detection::pdf_script);
    if (from_pdf(s) && has(s, {128, 837, 124, 123, 343, 122, 78}))
        add_detection(s, 220, detection::pdf_script);
}

void known_byte_counts(const scan& s) {
    // The two bracket tests are written differently but share one floor: more than 500 and at
    // least 501 both begin at 501.
    if (from_pdf(s) && size_within(s, 18001, 20999) && occurrences_of(s, '=') > 550 && occurrences_of(s, '+') > 520 &&
        occurrences_of(s, '\'') > 1050 && occurrences_of(s, '(') > 500 && occurrences_of(s, ')') >= 501 && has(s, {78}))
        add_detection(s, 221, detection::pdf_script);
    if (from_pdf(s) && has_any(s, {946, 947}))
        add_detection(s, 222, detection::pdf_script);
    if (from_pdf(s) && has(s, {132, 123, 78, 124, 253, 220}))
        add_detection(s, 223, detection::pdf_script);
    if (from_pdf(s) && has(s, {1, 78}) && !is_ps(s))
        add_detection(s, 224, detection::pdf_script);
    // These are the seven keywords of rule 220, so a script that passes here has already met the
    // keyword test there. The byte counts only decide whether number 3 is added as well.
    if (from_pdf(s) && occurrences_of(s, '.') > 3000 && occurrences_of(s, '1') > 2000 && occurrences_of(s, 'a') < 200 &&
        occurrences_of(s, 'e') < 200 && has(s, {128, 837, 124, 123, 343, 122, 78}))
        add_detection(s, 3, detection::pdf_script);
    // The letter e is the commonest in English, so fewer than 200 of them beside more than 1000
    // quotes leaves little room for plain wording.
    if (from_pdf(s) && occurrences_of(s, ';') > 500 && occurrences_of(s, '=') > 500 && occurrences_of(s, '\'') > 1000 &&
        occurrences_of(s, 'e') < 200 && has(s, {128, 132, 78}))
        add_detection(s, 4, detection::pdf_script);
    // JavaScript can write a character as a backslash, an x and two hex digits. Text full of such
    // escapes raises the counts of x and backslash together and those of hex digits such as c, d,
    // e, f, 8 and 1, but not those of h to k, which are no hex digits and may occur at most 19
    // times each.
    if (from_pdf(s) && occurrences_of(s, 'x') > 9000 && occurrences_of(s, 'f') > 2000 &&
        occurrences_of(s, 'e') > 1000 && occurrences_of(s, 'd') > 1000 && occurrences_of(s, 'c') > 1000 &&
        occurrences_of(s, '\\') > 9000 && occurrences_of(s, '8') > 5000 && occurrences_of(s, '1') > 2000 &&
        each_fewer_than(s, "hijk", 20) && has(s, {122, 123, 124, 78}))
        add_detection(s, 5, detection::pdf_script);
    // The count of e serves as the bound here: with 300 of them, the opening bracket, the equals
    // sign and the plus sign must each occur at least 301 times.
    if (from_pdf(s) && occurrences_of(s, 'b') > 900 && occurrences_of(s, '\'') > 900 &&
        each_more_than(s, "(=+", occurrences_of(s, 'e')) && has(s, {263, 344, 78}))
        add_detection(s, 6, detection::pdf_script);
}

void telltale_keywords(const scan& s) {
    if (from_pdf(s) && has(s, {122, 133, 2, 1007}))
        add_detection(s, 26, detection::pdf_script);
    if (from_pdf(s) && has(s, {1008}))
        add_detection(s, 27, detection::pdf_script);
    if (from_pdf(s) && has(s, {122, 2}) && has_any(s, {1010, 1009}))
        add_detection(s, 28, detection::pdf_script);
    // The bound grows with the script's own count of e. Three of them make it 60, so each digit
    // must occur at least 61 times; with none the bound is 0, and one of each digit is enough.
    if (from_pdf(s) && each_more_than(s, "0123456789", 20 * occurrences_of(s, 'e')) &&
        has(s, {122, 128, 78, 124, 123, 343}))
        add_detection(s, 37, detection::pdf_script);
    // Rule 26 asks for these three keywords and 133 besides, so a script that meets 26 meets this
    // one too and gets both numbers.
    if (from_pdf(s) && has(s, {122, 2, 1007}))
        add_detection(s, 38, detection::pdf_script);
    // Both counts have the same floor, four, although one is written as at least 4 and the other
    // as more than 3.
    if (from_pdf(s) && has(s, {122, 248, 123, 294, 464}) && count(s, 249) >= 4 && count(s, 124) > 3)
        add_detection(s, 39, detection::pdf_script);
}

void keywords_in_skewed_text(const scan& s) {
    if (from_pdf(s) && stat_has_many_numbers(histogram(s)) && has(s, {78, 124, 249}) && count(s, 122) > 1 &&
        count(s, 248) >= 3)
        add_detection(s, 40, detection::pdf_script);
    // The count must be exactly two: a script with one 78 or with three does not match.
    if (from_pdf(s) && stat_has_many_calcs(histogram(s)) && count(s, 78) == 2 && !is_ps(s))
        add_detection(s, 41, detection::pdf_script);
    if (from_pdf(s) && stat_has_many_calcs(histogram(s)) && has(s, {133, 122, 128, 249}))
        add_detection(s, 42, detection::pdf_script);
    if (from_pdf(s) && stat_has_very_few_spaces(histogram(s)) && has(s, {249, 122, 248, 124, 78}))
        add_detection(s, 43, detection::pdf_script);
    if (from_pdf(s) && stat_has_instable_chars(histogram(s)) && has(s, {78, 122, 248, 124}) &&
        lacks(s, {972, 675, 921, 932}))
        add_detection(s, 44, detection::pdf_script);
    // Either of the two histogram tests will do. The brackets around them are needed, since &&
    // binds tighter than || and the conditions after them would otherwise apply to the second test
    // alone.
    if (from_pdf(s) && (stat_has_many_calcs(histogram(s)) || stat_has_very_few_spaces(histogram(s))) && has(s, {78}) &&
        count(s, 908) < 10 && lacks(s, {642, 1089, 1122, 1019, 1255, 1492}) && !is_ps(s) &&
        lacks_flat(s, {2076, 2452, 2478}))
        add_detection(s, 45, detection::pdf_script);
}

void anomalous_text(const scan& s) {
    // Three anomalies are not enough by themselves: the script must also reach a length of 151,
    // show two distinct keywords and contain nothing from either exclusion list. Keyword 1078 may
    // occur up to 19 times, the same limit that rule 66 writes as fewer than 20.
    if (from_pdf(s) && script_length(s) >= 151 && anomalies(s) >= 3 && count(s, 1078) <= 19 &&
        lacks(s, {748, 1063, 1094, 1060, 1108, 1109, 814,  1110, 1111, 1112, 1113, 921,  642, 1080, 1258,
                  999, 1180, 675,  1073, 1323, 1337, 1338, 721,  1375, 985,  1377, 1264, 31,  911,  1467}) &&
        distinct_keywords(s) >= 2 && !is_ps(s) && lacks_flat(s, {1927, 2146, 1928, 2363}))
        add_detection(s, 46, detection::pdf_script);
    if (from_pdf(s) && anomalies(s) >= 2 && has(s, {133}) && lacks(s, {642, 913, 1338}) && !is_ps(s))
        add_detection(s, 47, detection::pdf_script);
    if (from_pdf(s) && stat_has_many_numbers(histogram(s)) && has(s, {128, 123}) && !is_ps(s))
        add_detection(s, 48, detection::pdf_script);
    // A single anomaly suffices, but five named keywords must go with it. Rule 47 wants two
    // anomalies and only 133.
    if (from_pdf(s) && anomalies(s) >= 1 && has(s, {128, 123, 2, 78, 122}) && lacks(s, {972}) && !is_ps(s))
        add_detection(s, 49, detection::pdf_script);
    if (from_pdf(s) && stat_has_very_few_spaces(histogram(s)) && has(s, {323}) && !is_ps(s))
        add_detection(s, 50, detection::pdf_script);
    if (from_pdf(s) && has(s, {323}) && count(s, 1041) >= 301 && !is_ps(s))
        add_detection(s, 51, detection::pdf_script);
    if (from_pdf(s) && stat_has_many_numbers(histogram(s)) && stat_has_a_prominent_number(histogram(s)) &&
        has(s, {122, 124, 78}) && !is_ps(s))
        add_detection(s, 52, detection::pdf_script);
    // The histogram tests are those of rule 52, but one keyword replaces its three and the
    // exclusion lists are added. A script can match both.
    if (from_pdf(s) && stat_has_many_numbers(histogram(s)) && stat_has_a_prominent_number(histogram(s)) &&
        has(s, {68}) && lacks(s, {1108, 1338}) && !is_ps(s) && lacks_flat(s, {1928}))
        add_detection(s, 53, detection::pdf_script);
    if (from_pdf(s) && s.doc.control_char_count > 2 && has(s, {78, 124, 128}) && lacks(s, {675}) && !is_ps(s))
        add_detection(s, 56, detection::pdf_script);
    // The backslashes are measured against the letter e, so a script without any e needs just one
    // backslash. Keyword 410 must occur exactly once; a second one ends the match.
    if (from_pdf(s) && script_length(s) > 200 && occurrences_of(s, '\\') > occurrences_of(s, 'e') &&
        count_within(s, 122, 1, 2) && count(s, 410) == 1 && lacks(s, {1313, 921}) && !is_ps(s))
        add_detection(s, 57, detection::pdf_script);
}

void sequences_and_long_anomalous_text(const scan& s) {
    if (from_pdf(s) && stat_has_many_punctuation_marks(histogram(s)) && in_order(s, {1045, 133, 133, 128, 643}) &&
        !is_ps(s))
        add_detection(s, 58, detection::pdf_script);
    // No number is passed with the chain, unlike in the calls of close_sequences.
    if (from_pdf(s) && lacks(s, {675, 409, 921, 1019, 914}) && in_order(s, {1045, 643, 410, 1045, 323, 323, 122, 78}) &&
        !is_ps(s))
        add_detection(s, 62, detection::pdf_script);
    if (from_pdf(s) && script_length(s) > 500 && anomalies(s) >= 3 &&
        has_any(s, {128, 221, 1053, 1055, 78, 109, 770}) && count(s, 1078) < 20 && !is_ps(s) &&
        lacks(s, {675, 642, 1031, 734, 751,  732, 237, 595, 817,  816,
                  418, 864, 839,  648, 1026, 618, 508, 759, 1109, 911}) &&
        lacks_flat(s, {2452}))
        add_detection(s, 66, detection::pdf_script);
    if (from_pdf(s) && script_length(s) >= 501 && stat_has_many_numbers(histogram(s)) &&
        stat_has_a_prominent_number(histogram(s)) && has_any(s, {1158, 1159}) && !is_ps(s))
        add_detection(s, 74, detection::pdf_script);
    if (from_pdf(s) && script_length(s) >= 501 && stat_has_very_few_spaces(histogram(s)) &&
        has(s, {294, 123, 122, 124, 128, 249, 248}) && !is_ps(s))
        add_detection(s, 75, detection::pdf_script);
    if (from_pdf(s) && has(s, {1007}) && has_any(s, {119, 1, 277, 282, 896}) && !is_ps(s))
        add_detection(s, 76, detection::pdf_script);
    if (from_pdf(s) && has_any(s, {1161, 1165}) && !is_ps(s))
        add_detection(s, 77, detection::pdf_script);
    // The ceiling on distinct keywords turns the usual demand round: the script must be very long
    // and yet show hardly any keywords, with 643 among those it has.
    if (from_pdf(s) && script_length(s) > 65000 && anomalies(s) >= 3 && has(s, {643}) && distinct_keywords(s) <= 2 &&
        !is_ps(s))
        add_detection(s, 79, detection::pdf_script);
    if (from_pdf(s) && has(s, {1054, 410, 294, 68}) && count(s, 78) > 2 && count(s, 2) >= 4 && count(s, 625) > 1 &&
        !is_ps(s))
        add_detection(s, 105, detection::pdf_script);
    // Each e calls for 400 opening square brackets and the comparison is strict: two of them
    // require at least 801 brackets, while with no e at all a single bracket passes.
    if (from_pdf(s) && script_length(s) > 1000 && 400 * occurrences_of(s, 'e') < occurrences_of(s, '[') && !is_ps(s))
        add_detection(s, 106, detection::pdf_script);
}

void close_sequences(const scan& s) {
    // In the four rules with a level, the level is tested first, so below level 2 they do not ask
    // the host about the origin. Swapping the two conditions would change how many calls a host
    // sees.
    if (level(s, 2) && from_pdf(s) && has(s, {18, 189, 191}))
        add_detection(s, 117, detection::pdf_script);
    if (level(s, 2) && from_pdf(s) && in_order(s, 250, {2, 2, 128, 770, 263, 122, 126}))
        add_detection(s, 118, detection::pdf_script);
    // This rule and the next add evidence where the others of this file add a detection. Their
    // chains differ only in the first keyword, 343 or 1045, so a script may earn both.
    if (level(s, 2) && from_pdf(s) && in_order(s, 100, {343, 78, 2, 78, 2}))
        add_evidence(s, 126, detection::pdf_script);
    if (level(s, 2) && from_pdf(s) && in_order(s, 100, {1045, 78, 2, 78, 2}))
        add_evidence(s, 127, detection::pdf_script);
    // From here on no level is asked for, so the last three rules run at every level.
    if (from_pdf(s) && stat_has_many_punctuation_marks(histogram(s)) && has(s, {128, 248, 1051}) &&
        in_order(s, 100, {1045, 1298, 293, 294}))
        add_detection(s, 165, detection::pdf_script);
    if (from_pdf(s) && has(s, {128, 2}) && lacks(s, {972}) && in_order(s, 100, {1045, 1298, 78}))
        add_detection(s, 196, detection::pdf_script);
    // The chain is one keyword, 1417, listed eleven times under the number 50. The counts add at
    // least eleven of 643 and three of 1298, which may stand anywhere in the script.
    if (from_pdf(s) && has(s, {1498, 1045}) && count(s, 643) >= 11 && count(s, 1298) > 2 &&
        in_order(s, 50, {1417, 1417, 1417, 1417, 1417, 1417, 1417, 1417, 1417, 1417, 1417}))
        add_detection(s, 197, detection::pdf_script);
}

} // namespace

// Each rule asks the host anew whether the script came out of a PDF document, as a host may count.
void script_pdf_rules(const scan& s) {
    // No group returns a result or stops the next, so a script that matches early still goes
    // through all seven. No rule here reads a hit left by another, so the order does not decide
    // which ones match, only the order in which their numbers are added.
    keyword_sets(s);
    known_byte_counts(s);
    telltale_keywords(s);
    keywords_in_skewed_text(s);
    anomalous_text(s);
    sequences_and_long_anomalous_text(s);
    close_sequences(s);
}

} // namespace talmiron

// Keywords that point to attack code, and long runs of escaped data. Evidence of one point only tips a balance.
#include "script/rules/groups.h"

#include "html/text/measures.h"
#include "script/terms/terms.h"

namespace talmiron {
namespace {

// In all the groups below, each add_evidence call stands behind a level test and no add_detection
// call does.
void lone_keywords(const scan& s) {
    if (has(s, {280}) && lacks(s, {1079, 1442}))
        add_detection(s, 252, detection::attack_code);

    if (level(s, 3) && has(s, {331}))
        add_evidence(s, 255, detection::attack_code, 1);

    if (level(s, 2) && has(s, {339}) && lacks(s, {970}) && !is_cran(s))
        add_evidence(s, 256, detection::attack_code, 1);

    // The script needs more than a tenth as many spaces as e: with 200 e, 20 spaces block the rule
    // and 21 let it through. A text without spaces is blocked too.
    if (level(s, 2) && has(s, {417}) && !stat_has_very_few_spaces(histogram(s)))
        add_evidence(s, 257, detection::attack_code, 1);
}

// Keyword 418 opens this group. Each companion sets a bit of its own, so one script can set
// several. No evidence is added here, and no rule in the other groups tests these flags.
void keywords_beside_418(const scan& s) {
    if (!has(s, {418}))
        return;

    if (level(s, 2) && has(s, {444}))
        set_flag(s, 11, 0x2000000);

    if (has(s, {445}) && lacks(s, {962}))
        set_flag(s, 11, 0x4000000);

    if (has(s, {446}))
        set_flag(s, 11, 0x8000000);

    if (has(s, {449}) && lacks(s, {1079}))
        set_flag(s, 12, 0x40);

    if (has(s, {467}) && lacks(s, {785, 1373}))
        set_flag(s, 12, 0x1000000);

    if (level(s, 2) && has(s, {450}))
        set_flag(s, 12, 0x80);

    if (level(s, 3) && has(s, {492, 493}))
        set_flag(s, 13, 0x8000);
}

void keywords_with_few_conditions(const scan& s) {
    if (level(s, 3) && has(s, {430}))
        add_evidence(s, 225, detection::attack_code, 1);

    if (level(s, 2) && has(s, {440}))
        add_evidence(s, 226, detection::attack_code, 1);

    if (level(s, 3) && has(s, {475}) && has_any(s, {134, 192, 225, 449}))
        add_evidence(s, 227, detection::attack_code, 1);

    if (has(s, {476}))
        add_detection(s, 228, detection::attack_code);

    if (level(s, 3) && has(s, {484}))
        add_evidence(s, 230, detection::attack_code, 1);

    // The smallest object that can pass has 101 bytes.
    if (object_size(s) > 100 && has(s, {491}) && lacks(s, {662, 715, 774, 785, 809, 841, 869, 1079, 1116, 1247}) &&
        lacks_flat(s, {2318}))
        add_detection(s, 229, detection::attack_code);

    if (has(s, {499}))
        add_detection(s, 203, detection::attack_code);
}

void keywords_in_company(const scan& s) {
    // Worked out once for the rules on 628 and 629 below: neither keyword counts unless one of
    // these, or command 78, occurs as well. A change to this list moves both rules.
    const bool has_company =
        has_any(s, {9, 34, 43, 92, 134, 135, 192, 215, 225, 250, 258, 427, 449}) || has_command(s, 78);

    if (level(s, 2) && has(s, {1, 250}) && lacks(s, {703, 835, 971, 1062}))
        add_evidence(s, 231, detection::attack_code);

    if (level(s, 2) && has(s, {109, 424}) && has_any(s, {566, 567}) && lacks(s, {714, 1028, 1100, 1360}))
        add_evidence(s, 232, detection::attack_code);

    if (has(s, {569}) && has_any(s, {225, 427}) && lacks(s, {608, 642, 741, 763, 767, 1171}))
        add_detection(s, 233, detection::attack_code);

    // Up to 9 occurrences of 237 are tolerated; the tenth cancels the rule.
    if (level(s, 3) && has(s, {628}) && has_company &&
        lacks(s, {266, 364, 669, 670, 671, 672, 673, 674, 675, 676, 677, 678, 679,
                  681, 682, 709, 716, 727, 728, 731, 762, 779, 821, 835, 942, 1019}) &&
        count(s, 237) <= 9)
        add_evidence(s, 234, detection::attack_code, 1);

    if (level(s, 2) && has(s, {629}) && has_company && lacks(s, {1025}))
        add_evidence(s, 235, detection::attack_code);

    if (has(s, {652, 653}) && lacks_flat(s, {1744}))
        add_detection(s, 236, detection::attack_code);
}

void keywords_with_exclusions(const scan& s) {
    if (has_any(s, {689, 691, 693}) || has_flat(s, {2067}))
        add_detection(s, 237, detection::attack_code);

    if (has(s, {697}))
        add_detection(s, 238, detection::attack_code);

    if (has(s, {698}) && lacks(s, {851, 1441}))
        add_detection(s, 239, detection::attack_code);

    // Flat term 2067 blocks this rule, although it is enough by itself for rule 237 above.
    if (level(s, 2) && has(s, {735, 1045}) && lacks(s, {1122}) && lacks_flat(s, {2067, 2238}))
        add_evidence(s, 240, detection::attack_code);

    if (level(s, 3) && has(s, {803, 804}))
        add_evidence(s, 241, detection::attack_code);

    // This 236 is a command number; small_sets asks for 236 as a keyword, which is a separate
    // lookup.
    if (has_command(s, 236) && lacks(s, {1073, 1220, 1426}) && lacks_flat(s, {2413}))
        add_detection(s, 82, detection::attack_code);

    if (has_any(s, {1192, 1193}) && lacks(s, {642, 791, 964, 1450}) && !is_cran(s) && lacks_flat(s, {1851, 1946}))
        add_detection(s, 108, detection::attack_code);
}

void close_sequences(const scan& s) {
    if (level(s, 2) && in_order(s, 20, {1197, 1198}) && lacks(s, {767, 1121, 1180, 1300, 1366, 1368}) &&
        count(s, 118) <= 4)
        add_evidence(s, 114, detection::attack_code);

    // Ends in 1198 like the sequence above, but the limits differ: the fifth occurrence of 118
    // cancels rule 114, while this rule bears up to 49.
    if (in_order(s, 20, {194, 1198}) && lacks(s, {1169, 1180, 1224, 1225, 1229, 1232, 1245, 1305, 1465}) &&
        count(s, 1206) <= 4 && count(s, 118) <= 49 && !is_ps(s) &&
        lacks_flat(s, {1850, 2145, 2338, 2339, 2340, 2341, 2366}))
        add_detection(s, 115, detection::attack_code);

    if (level(s, 2) && in_order(s, 20, {1200, 1201}) && lacks_flat(s, {2176}))
        add_evidence(s, 116, detection::attack_code);

    if (has_any(s, {1003, 1202, 1203}) && lacks_flat(s, {2238}))
        add_detection(s, 119, detection::attack_code);

    if (in_order(s, 30, {1045, 1216, 1217}))
        add_detection(s, 125, detection::attack_code);

    // The keywords have to carry this rule, because a high count alone says little:
    // statistical_anomalies gives at least three for a text that has neither an e nor a space.
    if (level(s, 3) && has(s, {1184, 1471}) && anomalies(s) > 1)
        add_evidence(s, 156, detection::attack_code);

    // Both sequences contain 785, but they are tested by separate calls, so nothing here ties them
    // to the same occurrence of it.
    if (has(s, {10, 141, 252, 1362}) && in_order(s, 20, {785, 206}) && in_order(s, 100, {1362, 785}))
        add_detection(s, 163, detection::attack_code);

    if (has_tags(s, {tag::html, tag::head, tag::body}) && has(s, {183, 216, 225}) && has_flat(s, {2469}))
        add_detection(s, 164, detection::intruder);
}

// Measures the text once for three rules. The early return loses none of them, since the first two
// need 1476 and the third needs level 3. A new rule that needs neither would be skipped in silence
// unless the condition is widened with it.
void unicode_escape_runs(const scan& s) {
    // Spares most scripts the pass over their text.
    if (!level(s, 3) && !has(s, {1476}))
        return;
    const std::size_t longest_escape_run = html_unicode_data_block(script_text(s));

    if (level(s, 2) && has(s, {1476}) && longest_escape_run > 400)
        add_evidence(s, 158, detection::escaped_block);

    // Runs at every level. From level 2 on, a script that passes here also meets the test of rule
    // 158.
    if (has(s, {36, 44, 63, 92, 122, 1476}) && longest_escape_run > 400)
        add_detection(s, 159, detection::escaped_block);

    // The lower limit admits runs of 201 to 400, which the two rules above ignore.
    if (level(s, 3) && has_any(s, {2, 63, 78}) && has_any(s, {132, 263}) && lacks(s, {761}) &&
        longest_escape_run > 200 && lacks_flat(s, {1940, 2308, 2316}))
        add_evidence(s, 160, detection::escaped_block);
}

void small_sets(const scan& s) {
    if (level(s, 2) && is_page(s) && has(s, {895, 896}) && has_command(s, 78) && lacks(s, {715, 739, 885, 1001}) &&
        lacks_flat(s, {2069, 2355, 2451}))
        add_evidence(s, 258, detection::attack_code);

    if (level(s, 3) && has(s, {117, 283, 895}) && !is_cran(s) && lacks_flat(s, {2371}))
        add_evidence(s, 259, detection::attack_code);

    if (has(s, {236, 1049}) && !is_cran(s))
        add_detection(s, 63, detection::attack_code);
}

} // namespace

// Run this after prepare_script_text, which decodes the text and finds its keywords. No two rules
// in these groups share a number, the second argument of the add calls; a new rule needs a number
// of its own.
void check_attack_code(const scan& s) {
    lone_keywords(s);
    keywords_beside_418(s);
    keywords_with_few_conditions(s);
    keywords_in_company(s);
    keywords_with_exclusions(s);
    close_sequences(s);
    unicode_escape_runs(s);
    small_sets(s);
}

} // namespace talmiron

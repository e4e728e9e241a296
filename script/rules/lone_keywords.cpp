// Mostly flags for one keyword, each with the others that rule it out.
#include "script/rules/groups.h"

#include "script/terms/terms.h"

namespace talmiron {
namespace {

// Tests single keywords and a few larger sets, mostly setting flags in words 6, 10, 12, 13, 14 and
// 16. The entry function runs five groups whose rules are independent of one another. Two rules
// add hits instead of flags: detection 133 in the second group and evidence 200 in the last, so
// their place in the order matters where the flag rules' does not affect the verdict.
void keywords_and_a_stray_body_end(const scan& s) {
    if (level(s, 3) && has(s, {240}))
        set_flag(s, 6, 0x8);

    // The first body tag in the document must be a closing one, so a page with an ordinary opening
    // body tag before it does not match.
    if (level(s, 0) && size_within(s, 15001, 17999) && has_tags(s, {tag::html, tag::head, tag::script}) &&
        lacks_tags(s, {tag::a, tag::img}) && is_closing(first_tag(s, tag::body), tag::body) && has(s, {2, 127, 128}) &&
        has_command(s, 78))
        set_flag(s, 12, 0x4);

    if (has(s, {414}))
        set_flag(s, 10, 0x1000);

    if (has(s, {477}) && lacks(s, {961}))
        set_flag(s, 13, 0x10);

    if (has(s, {502}) && lacks(s, {961}))
        set_flag(s, 13, 0x2000000);

    // Besides the excluded keywords, position counts: 570 is left alone when it follows 900 within
    // a limit of 100, or 1362 within the wider limit of 450.
    if (has(s, {570}) && !in_order(s, 100, {900, 570}) && !in_order(s, 450, {1362, 570}) &&
        lacks(s, {364, 595, 664, 721, 722, 729, 734, 830, 1169, 1170, 1459, 1474}) && lacks_flat(s, {2117}))
        set_flag(s, 14, 0x80000000);
}

void keywords_with_flat_exclusions(const scan& s) {
    if (level(s, 3) && has(s, {649, 650}) && lacks_flat(s, {1744}))
        set_flag(s, 16, 0x2);

    if (has(s, {654}) && lacks_flat(s, {1744}))
        set_flag(s, 16, 0x20);

    // Keyword 1394 is enough by itself, and this is the one rule in these groups that adds a
    // detection. Moving it can change which detection comes first.
    if (has(s, {1394}))
        add_detection(s, 133, detection::escaped_block);

    if (has_any(s, {752, 753, 754, 755, 756, 757, 758}) && lacks_flat(s, {2238}) && !is_ndb(s))
        set_flag(s, 16, 0x80000000);

    if (has(s, {2, 655}))
        set_flag(s, 16, 0x40);

    if (has(s, {651}) && lacks_flat(s, {1744}))
        set_flag(s, 16, 0x4);

    if (has(s, {656}) && lacks(s, {281, 642, 817, 832, 850, 1015, 1077, 1374}))
        set_flag(s, 16, 0x80);

    if (has(s, {657}) && lacks(s, {766, 864, 957, 1237, 1348}) && !is_ps(s) && lacks_flat(s, {1744, 2028, 2144}) &&
        !is_ndb(s))
        set_flag(s, 16, 0x100);

    if (has(s, {658}) && lacks(s, {438, 765, 785, 963, 1118, 1307}) && !is_ps(s) && lacks_flat(s, {1744}))
        set_flag(s, 16, 0x200);
}

void keywords_with_alternatives(const scan& s) {
    if (level(s, 3) && has(s, {659}))
        set_flag(s, 16, 0x400);

    // There are two ways in: any of 660, 768 and 769, or the whole set of six. Keyword 642 blocks
    // just the second way, so a script with 660 and 642 can still match. The exclusions that
    // follow apply to both.
    if (lacks_tags(s, {tag::style, tag::a}) && has(s, {109}) &&
        (has_any(s, {660, 768, 769}) || (has(s, {2, 122, 123, 124, 410, 806}) && lacks(s, {642}))) &&
        lacks(s, {79, 734, 748, 775, 786, 814, 826, 855, 856, 858, 905, 925, 950, 984, 989, 990, 991}) &&
        lacks_flat(s, {1725, 1744}))
        set_flag(s, 16, 0x800);

    // The five leading keywords are always needed, then either 679 or flat text 2070. Keyword 837
    // may occur up to nine times.
    if (has(s, {122, 123, 124, 220, 221}) && lacks(s, {642, 734, 1089}) && count(s, 837) <= 9 &&
        (has(s, {679}) || has_flat(s, {2070})))
        set_flag(s, 16, 0x1000);

    // Text 2197 in the content of a meta tag stops the flag, even if the script lacks it.
    if (has(s, {683}) && lacks(s, {699, 734, 849, 1012}) && !a_tag_contains(s, tag::meta, attribute::content, 2197) &&
        lacks_flat(s, {1744}))
        set_flag(s, 16, 0x2000);
}

void keywords_with_few_conditions(const scan& s) {
    if (has(s, {685}))
        set_flag(s, 16, 0x8000);

    if (level(s, 3) && has(s, {479}))
        set_flag(s, 13, 0x20);

    if (has(s, {413}))
        set_flag(s, 10, 0x2000);

    // Keywords 412, 413 and 414 set different bits of word 10, so their flags can stand together.
    if (has(s, {412}) && !is_ps(s))
        set_flag(s, 10, 0x4000);

    if (level(s, 2) && has(s, {459}) && lacks(s, {1378}) && lacks_flat(s, {1820}))
        set_flag(s, 12, 0x10000);

    if (has(s, {463}) && lacks(s, {617, 750}) && lacks_flat(s, {2321}))
        set_flag(s, 12, 0x80000);

    if (has(s, {504}) && lacks(s, {715}))
        set_flag(s, 13, 0x8000000);

    if (level(s, 2) && has(s, {568}))
        set_flag(s, 14, 0x20000000);
}

void long_keyword_lists(const scan& s) {
    // Needs one keyword from each of the two lists, on a page with nonzero parse flags. Keyword 40
    // is tolerated up to four times.
    if (s.doc.parse_flags != 0 && is_page(s) &&
        has_any(s, {509, 510, 511, 512, 513, 514, 516, 517, 518, 519, 521, 522, 523, 524, 526, 527, 528, 529, 684}) &&
        has_any(s, {189, 191, 251, 387}) &&
        lacks(s, {42, 266, 530, 611, 668, 777, 833, 843, 861, 885, 887, 960, 985, 1219, 1372, 1381, 1446, 1460}) &&
        count(s, 40) <= 4 && lacks_flat(s, {2066, 2072, 2260, 2261, 2288}))
        set_flag(s, 13, 0x20000000);

    // All the listed keywords must be present, in any order. This adds evidence where the
    // neighbouring rules set flags.
    if (level(s, 2) && has(s, {66, 68, 84, 122, 130, 132, 248, 249, 254, 257, 294}) &&
        lacks(s, {237, 642, 738, 890, 904, 993}))
        add_evidence(s, 200, detection::intruder);

    if (has(s, {53, 86, 353, 520}))
        set_flag(s, 13, 0x80000000);
}

} // namespace

void check_lone_keywords(const scan& s) {
    keywords_and_a_stray_body_end(s);
    keywords_with_flat_exclusions(s);
    keywords_with_alternatives(s);
    keywords_with_few_conditions(s);
    long_keyword_lists(s);
}

} // namespace talmiron

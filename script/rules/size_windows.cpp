// Flags for keyword sets in objects of one narrow range of sizes, then keywords that count at any size.
#include "script/rules/groups.h"

#include "script/terms/terms.h"

namespace talmiron {
namespace {

void keyword_sets_in_size_windows(const scan& s) {
    if (has(s, {807}))
        set_flag(s, 17, 0x800);

    if (level(s, 2) && size_within(s, 2101, 2199) && has(s, {34, 628, 629}) && has_command(s, 78))
        set_flag(s, 15, 0x4000);

    if (level(s, 2) && size_within(s, 1151, 1299) && has(s, {34, 35, 66, 122, 123, 133, 254, 257, 263, 323, 540}))
        set_flag(s, 15, 0x8000);

    // This window has no upper end: 35801 is the smallest size that passes. The html tag must
    // exist, yet it cannot come first, as the script tag does.
    if (object_size(s) > 35800 && starts_with_tags(s, {tag::script}) && has_tags(s, {tag::html}) &&
        has(s, {129, 132, 248}))
        set_flag(s, 13, 0x20000);

    if (size_within(s, 8001, 8499) && lacks_tags(s, {tag::html, tag::a, tag::img, tag::table}) &&
        has(s, {122, 123, 124, 125, 128, 323}))
        set_flag(s, 13, 0x100000);

    // Sizes 8001 to 8499 and 12501 to 14999 do not meet, so an object gets at most one of this bit
    // and 0x100000 above.
    if (level(s, 2) && size_within(s, 12501, 14999) && lacks_tags(s, {tag::html, tag::a, tag::img, tag::table}) &&
        has(s, {109, 122, 124, 132, 133}) && lacks(s, {63, 67, 126, 249, 293, 817}))
        set_flag(s, 13, 0x200000);
}

void keywords_at_any_size(const scan& s) {
    if (level(s, 3) && has(s, {474}))
        set_flag(s, 13, 0x2);

    if (has(s, {487}) && lacks(s, {364, 767, 886, 956, 1323, 1461, 1462}) && lacks_flat(s, {2025, 2106, 2107}))
        set_flag(s, 13, 0x1000);

    if (level(s, 2) && has(s, {442}) && lacks(s, {609, 842}))
        set_flag(s, 12, 0x1);

    // The distance runs from start to start and may be 39 at most: with flat keyword 428 at 100, a
    // 315 at 139 counts and one at 140 does not, unless another 428 lies nearer to it.
    if (level(s, 2) && has(s, {134}) && has_any(s, {206, 340}) && has_flat_pair(s, 428, 315, 39))
        set_flag(s, 8, 0x8);

    // One of the six keywords is enough, but a count of 100 for keyword 206 already turns the rule
    // off.
    if (level(s, 3) && has_any(s, {285, 286, 287, 288, 742, 743}) && count(s, 206) <= 99)
        set_flag(s, 6, 0x80000000);

    if (level(s, 2) && has(s, {283}) && lacks_flat(s, {2473}))
        add_evidence(s, 253, detection::attack_code, 1);

    if (level(s, 2) && s.doc.parse_flags != 0 && has(s, {284}) && lacks(s, {1320}))
        add_evidence(s, 254, detection::attack_code, 1);
}

} // namespace

void check_size_windows(const scan& s) {
    keyword_sets_in_size_windows(s);
    keywords_at_any_size(s);
}

} // namespace talmiron

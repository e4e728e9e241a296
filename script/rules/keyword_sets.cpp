// Flags for a few keywords that occur together, in a document of any size and shape.
#include "script/rules/groups.h"

#include "script/terms/terms.h"

namespace talmiron {
namespace {

// Sets flags in words 6 to 9 from keywords alone, some of them subject to a level. Both groups
// consist of independent rules, so one script can set several flags, and neither group adds a hit.
void sets_with_count_limits(const scan& s) {
    if (has(s, {290, 291}) && count(s, 885) <= 49)
        set_flag(s, 7, 0x4);

    // Keywords 678 and 245 may each occur up to 19 times; a twentieth of either stops the flag.
    // Keyword 290 also serves the rule before, so a script with 290, 291 and 375 can set both
    // flags.
    if (has(s, {290, 375}) && lacks(s, {462, 478, 488, 500, 556, 582, 662, 885, 889, 985, 1070, 1077, 1219, 1370}) &&
        count(s, 678) <= 19 && count(s, 245) <= 19 && lacks_flat(s, {2187, 2188, 2189}))
        set_flag(s, 8, 0x40000000);

    if (level(s, 2) && has(s, {393}))
        set_flag(s, 9, 0x40000000);

    if (has(s, {8, 9, 10, 11, 206, 258}) && lacks(s, {700, 860, 1030, 1171}) && lacks_flat(s, {1746, 1818, 1852}))
        set_flag(s, 6, 0x4000);

    if (level(s, 3) && has(s, {58, 215, 391}))
        set_flag(s, 9, 0x10000000);

    if (level(s, 2) && has(s, {392}) && lacks(s, {409}))
        set_flag(s, 9, 0x80000000);

    if (level(s, 2) && has(s, {259, 260}))
        set_flag(s, 6, 0x8000);

    // Keyword 184 is tolerated up to 19 times, unlike the four excluded keywords.
    if (has(s, {370}) && lacks(s, {489, 607, 747, 823}) && count(s, 184) <= 19 && lacks_flat(s, {2065, 2410}))
        set_flag(s, 8, 0x80000);
}

void small_sets(const scan& s) {
    if (has(s, {9, 371}))
        set_flag(s, 8, 0x100000);

    if (level(s, 2) && has(s, {378}) && lacks(s, {725}))
        set_flag(s, 9, 0x4);

    if (level(s, 3) && has(s, {379, 380, 381}) && lacks(s, {1305}))
        set_flag(s, 9, 0x8);

    if (level(s, 2) && has(s, {350}) && lacks(s, {715, 863, 1004}))
        set_flag(s, 8, 0x80);

    if (level(s, 2) && has(s, {302}))
        set_flag(s, 7, 0x1000);

    // Both keywords are required, and 642 stops the flag.
    if (level(s, 2) && has(s, {122, 352}) && lacks(s, {642}))
        set_flag(s, 8, 0x800000);

    if (level(s, 2) && has(s, {373}) && lacks(s, {675}))
        set_flag(s, 8, 0x1000000);
}

} // namespace

void check_keyword_sets(const scan& s) {
    sets_with_count_limits(s);
    small_sets(s);
}

} // namespace talmiron

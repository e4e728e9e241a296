// Scripts from PDF documents with too many identifiers for their length, and the flags on either side of that rule.
#include "script/rules/groups.h"

#include "script/terms/terms.h"

namespace talmiron {
namespace {

// Turns keyword combinations, size windows and identifier density into flags in words 14, 18 and
// 19. The entry function runs three groups in turn, and within them every rule is a separate test,
// so one script can set several flags. The middle group compares the document's identifier tally
// with a limit that grows with the length of the script text, read from a table of these bands.
// All results go through set_flag, so nothing here adds a detection or evidence hit.
struct density_band {
    std::size_t shortest, longest; // of the script text
    std::uint32_t most_identifiers;
};

// A text whose length falls between two bands is never too dense.
constexpr density_band identifier_density_bands[] = {
    {5001, 9999, 150},    {10001, 14999, 300},  {15001, 19999, 450},    {20001, 39999, 800},
    {40001, 69999, 1400}, {70001, 99999, 2000}, {100001, 149999, 3000}, {200001, 299999, 6000},
};

// The bands don't overlap, so at most one can match. A text of 12000 lies in the band from 10001
// to 14999 and needs more than 300 identifiers; exactly 300 is not enough. The gap below 200001 is
// wide: a text of 170000 gives false whatever its tally.
bool is_dense_with_identifiers(const scan& s) {
    return std::ranges::any_of(identifier_density_bands, [&](const density_band& band) {
        return length_within(s, band.shortest, band.longest) && s.doc.keyword_tally_a > band.most_identifiers;
    });
}

void lone_keywords(const scan& s) {
    if (has(s, {536}) && lacks(s, {957, 1425}) && lacks_flat(s, {2028, 2144, 2362}) && !is_ndb(s))
        set_flag(s, 14, 0x1);

    if (level(s, 2) && has(s, {1006}) && lacks_flat(s, {2238}) && switched_on(s, 24))
        set_flag(s, 19, 0x8000000);

    if (has(s, {981}) && lacks_flat(s, {2238}) && switched_on(s, 10))
        set_flag(s, 19, 0x2000);

    if (has(s, {9, 463, 981}) && switched_on(s, 11))
        set_flag(s, 19, 0x4000);

    if (level(s, 2) && has(s, {125, 128, 988}) && switched_on(s, 12))
        set_flag(s, 19, 0x8000);
}

// Density is just one condition among several. Keyword 814 is tolerated up to four times, while a
// single keyword from the exclusion list stops the flag.
void dense_pdf_scripts(const scan& s) {
    if (from_pdf(s) && lacks_tags(s, {tag::link}) && is_dense_with_identifiers(s) && has_any(s, {2, 78, 109}) &&
        lacks(s,
              {237, 459, 608, 642, 675, 734, 748, 767, 919, 966, 967, 969, 998, 1026, 1027, 1046, 1180, 1323, 1453}) &&
        count(s, 814) <= 4 && lacks_flat(s, {1813, 2026, 2069, 2514}))
        set_flag(s, 18, 0x20000000);
}

void keyword_sets_and_size_windows(const scan& s) {
    if (size_within(s, 21701, 22699) && has(s, {78, 122, 123, 220, 221, 771}))
        set_flag(s, 18, 0x4);

    // Keywords 1366, 227 and 737 are counted instead of excluded: four of each still pass, a fifth
    // of any one of them stops the flag.
    if (has(s, {948, 949}) &&
        lacks(s, {364, 608, 642, 675, 776, 786, 908, 964, 965, 975, 1033, 1180, 1219, 1280, 1321, 1459}) &&
        count(s, 1366) <= 4 && count(s, 227) <= 4 && count(s, 737) <= 4 && lacks_flat(s, {2129, 2314, 2428}))
        set_flag(s, 19, 0x2);

    if (level(s, 3) && has(s, {916}))
        set_flag(s, 18, 0x800000);

    if (size_within(s, 46001, 49999) && has(s, {63, 122, 132, 220, 221, 253, 771}) && has_command(s, 78) &&
        lacks(s, {409}))
        set_flag(s, 18, 0x1000000);

    // Up to a size of 1009 these eight keywords are enough. The next rule asks for the same eight
    // in a window from 33701 to 33999, and there adds five tags and switch 2.
    if (object_size(s) <= 1009 && has(s, {63, 92, 122, 123, 124, 128, 343, 630}))
        set_flag(s, 18, 0x2000000);

    if (size_within(s, 33701, 33999) && has_tags(s, {tag::html, tag::style, tag::body, tag::div, tag::object}) &&
        has(s, {63, 92, 122, 123, 124, 128, 343, 630}) && switched_on(s, 2))
        set_flag(s, 19, 0x20);

    if (size_within(s, 12001, 13999) && has(s, {52, 68, 103, 122, 123, 124, 128, 133, 323, 353}) &&
        has_command(s, 78) && lacks(s, {102, 110, 595, 642, 968}) && lacks_flat(s, {2315}))
        set_flag(s, 18, 0x100000);
}

} // namespace

void check_dense_scripts(const scan& s) {
    lone_keywords(s);
    dense_pdf_scripts(s);
    keyword_sets_and_size_windows(s);
}

} // namespace talmiron

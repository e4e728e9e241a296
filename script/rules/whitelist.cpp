// Scripts of known harmless origin, at every level. No rule reads these bits, so their order does not matter.
#include "script/rules/groups.h"

#include "script/terms/terms.h"

namespace talmiron {
namespace {

// One row ties a single keyword to the bit it sets: mask is or-ed into whitelist_flags[word], so
// word must be a valid index there.
struct whitelisted_keyword {
    tree_id id;
    std::uint8_t word;
    std::uint32_t mask;
};

// Each of these is enough on its own.
constexpr whitelisted_keyword whitelisted_keywords[] = {
    {270, 0, 0x8},        {271, 0, 0x10},       {272, 0, 0x20},       {273, 0, 0x40},       {279, 0, 0x400},
    {306, 0, 0x800},      {307, 0, 0x2000},     {308, 0, 0x4000},     {309, 0, 0x8000},     {312, 0, 0x20000},
    {313, 0, 0x40000},    {314, 0, 0x80000},    {315, 0, 0x100000},   {316, 0, 0x1000},     {317, 0, 0x200000},
    {318, 0, 0x800000},   {319, 0, 0x400000},   {320, 0, 0x1000000},  {321, 0, 0x4000000},  {322, 0, 0x8000000},
    {326, 0, 0x10000000}, {327, 0, 0x20000000}, {328, 0, 0x40000000}, {329, 0, 0x80000000}, {341, 1, 0x1},
    {357, 1, 0x2},        {358, 1, 0x4},        {360, 1, 0x10},       {362, 1, 0x20},       {363, 1, 0x40},
    {365, 1, 0x100},      {366, 1, 0x200},      {367, 1, 0x400},      {369, 1, 0x1000},     {374, 1, 0x2000},
    {377, 1, 0x4000},     {382, 1, 0x8000},     {384, 1, 0x10000},    {385, 1, 0x20000},    {390, 1, 0x40000},
    {394, 1, 0x80000},    {395, 1, 0x100000},   {398, 1, 0x400000},   {399, 1, 0x800000},   {401, 1, 0x1000000},
    {402, 1, 0x2000000},  {403, 1, 0x4000000},  {404, 1, 0x8000000},  {405, 1, 0x10000000}, {406, 1, 0x20000000},
    {407, 1, 0x40000000}, {411, 1, 0x80000000}, {431, 2, 0x2},        {432, 2, 0x4},        {435, 2, 0x8},
    {443, 2, 0x10},       {447, 2, 0x20},       {451, 2, 0x80},       {452, 2, 0x100},      {457, 2, 0x400},
    {458, 2, 0x800},      {469, 2, 0x1000},     {470, 2, 0x2000},
};

// The bits here and in known_beginnings are ones that the table leaves out, so each bit still
// points to one rule. A new row or rule should take a bit that none of the three uses.
void keyword_sets(const scan& s) {
    if (has(s, {265, 266}))
        whitelist(s, 0, 0x2);

    if (has(s, {267, 268, 269}))
        whitelist(s, 0, 0x4);

    if (has(s, {274, 275}))
        whitelist(s, 0, 0x80);

    // Either keyword is enough here, while a list given to has must be there in full.
    if (has_any(s, {396, 397}))
        whitelist(s, 1, 0x200000);

    if (has_any(s, {425, 426}))
        whitelist(s, 2, 0x1);

    if (has(s, {453, 454}))
        whitelist(s, 2, 0x200);
}

// A beginning is compared byte for byte from the start of the text, so a single byte ahead of it
// defeats the match.
void known_beginnings(const scan& s) {
    const string_view text = script_text(s);

    if (begins_with(s, text, 421) || begins_with(s, text, 425))
        whitelist(s, 0, 0x2000000);

    // Two numberings meet here: 276 is a tree keyword and 390 a flat one, unrelated to the tree
    // keyword 390 in the table.
    if (has(s, {276}) && begins_with(s, text, 390))
        whitelist(s, 0, 0x100);

    if (has(s, {364}) && begins_with(s, text, 439))
        whitelist(s, 1, 0x80);
}

} // namespace

// Goes through everything without stopping at the first match, so one script can set several bits.
void whitelist_known_scripts(const scan& s) {
    for (const whitelisted_keyword& keyword : whitelisted_keywords)
        if (has(s, {keyword.id}))
            whitelist(s, keyword.word, keyword.mask);
    keyword_sets(s);
    known_beginnings(s);
}

} // namespace talmiron

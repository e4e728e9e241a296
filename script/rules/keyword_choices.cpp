// Keywords whose company chooses between several flags, then evidence that is worth one point.
#include "script/rules/groups.h"

#include "script/terms/terms.h"

namespace talmiron {
namespace {

// Sets at most one flag.
void choice_beside_183(const scan& s) {
    // Every branch below depends on keyword 183, so nothing can be set without it.
    if (!has(s, {183}))
        return;

    // The first branch that holds wins, and exclusions are part of each test. With 184, 185 and
    // also 784 present, the first branch fails and the next ones are tried. Keyword 223 blocks the
    // last branch even when the level test keeps the second from using it.
    if (has(s, {184}) && has_any(s, {185, 186, 187}) && lacks(s, {784, 835, 861}) && lacks_flat(s, {2190, 2462}))
        set_flag(s, 4, 0x200000);
    else if (level(s, 2) && has(s, {223}))
        set_flag(s, 5, 0x8000);
    else if (has(s, {230, 231}) && lacks(s, {223, 473, 480, 615, 783, 952, 1067, 1219}))
        set_flag(s, 5, 0x10000000);
}

void small_sets(const scan& s) {
    if (level(s, 2) && has(s, {209, 210}) && has_any(s, {211, 212, 213}))
        set_flag(s, 5, 0x20);

    if (level(s, 3) && has(s, {226}))
        set_flag(s, 5, 0x4000000);

    // Keyword 842 is tolerated up to four times; any of the three excluded keywords stops the flag
    // at once.
    if (has(s, {113}) && lacks(s, {761, 1073, 1367}) && count(s, 842) <= 4)
        set_flag(s, 3, 0x200000);

    if (level(s, 2) && has(s, {198}))
        set_flag(s, 4, 0x10000000);

    if (has_any(s, {201, 202, 203, 204, 205}) && lacks(s, {606, 863}) && lacks_flat(s, {1743}))
        set_flag(s, 5, 0x1);

    if (has(s, {192, 193}))
        set_flag(s, 4, 0x4000000);
}

// Sets at most one flag.
void choice_beside_134(const scan& s) {
    // Keywords 506, 642 and 781 rule out all the flags below, not just one branch.
    if (!level(s, 2) || !has(s, {134}) || has_any(s, {506, 642, 781}))
        return;

    // Keyword 190 takes precedence over 206. Within both branches the first mask needs 189 and 191
    // together; with just one of them the second mask is set. If 206 and 1064 occur without 190,
    // no branch holds and no flag is set.
    if (has(s, {190}))
        set_flag(s, 4, has(s, {189, 191}) ? 0x1000000 : 0x2000000);
    else if (has(s, {206}) && lacks(s, {1064}))
        set_flag(s, 5, has(s, {189, 191}) ? 0x2 : 0x4);
    else if (lacks(s, {206, 1064}))
        set_flag(s, 4, 0x20);
}

// The rules are independent, so a script that meets three of them collects three pieces of
// evidence, each added with a value of 1.
void faint_signs_of_attack_code(const scan& s) {
    if (has(s, {116}))
        set_flag(s, 3, 0x400000);

    if (level(s, 3) && has(s, {117}) && has_any(s, {86, 130, 189, 225, 251, 258, 427}) && !is_cran(s) &&
        lacks_flat(s, {2371}))
        add_evidence(s, 243, detection::attack_code, 1);

    // The companions of 118 nearly match those of 188 further down: 258 counts only here, 43 only
    // there.
    if (level(s, 3) && has(s, {118}) && has_any(s, {9, 134, 135, 192, 215, 225, 250, 258, 427, 449}))
        add_evidence(s, 244, detection::attack_code, 1);

    if (level(s, 2) && has(s, {119}) && lacks(s, {734}) && !is_ndb(s))
        add_evidence(s, 245, detection::attack_code, 1);

    if (level(s, 2) && has(s, {120}) && lacks(s, {364, 744, 819, 950}) && !is_cran(s) &&
        lacks_flat(s, {1819, 1820, 2153}))
        add_evidence(s, 246, detection::attack_code, 1);

    if (level(s, 3) && has(s, {188}) && has_any(s, {9, 43, 134, 135, 192, 215, 225, 250, 427, 449}))
        add_evidence(s, 248, detection::attack_code, 1);

    // Here command 207 takes the place of a leading keyword, and one keyword from the list must
    // accompany it.
    if (level(s, 3) && has_any(s, {9, 192, 225, 250, 258, 449}) && has_command(s, 207) && lacks(s, {970}))
        add_evidence(s, 249, detection::attack_code, 1);

    if (level(s, 2) && has(s, {236}) && !is_cran(s))
        add_evidence(s, 250, detection::attack_code, 1);

    if (level(s, 3) && has(s, {277}) && has_any(s, {192, 258, 449}))
        add_evidence(s, 251, detection::attack_code, 1);

    // Asks for level 1, where the other evidence rules ask for 2 or 3. Evidence 247 is added after
    // 251: hits follow the order of the rules, not of their numbers.
    if (level(s, 1) && has(s, {137}) && lacks(s, {975}))
        add_evidence(s, 247, detection::attack_code, 1);

    if (has_any(s, {138, 389}) && lacks_flat(s, {1745}))
        set_flag(s, 4, 0x4000);
}

} // namespace

void check_keyword_choices(const scan& s) {
    choice_beside_183(s);
    small_sets(s);
    choice_beside_134(s);
    faint_signs_of_attack_code(s);
}

} // namespace talmiron

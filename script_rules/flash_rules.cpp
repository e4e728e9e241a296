// The rules for script that was taken out of a Flash file, or that names Flash objects itself.
#include "script_rules/rule_sets.h"

#include "script/terms/terms.h"

namespace talmiron {

void script_swf_rules(const scan& s) {
    if (level(s, 2) && (from_swf(s) || has_any(s, {877, 879, 878})) && script_length(s) > 500 && has(s, {78, 2, 128}) &&
        lacks(s, {642, 767, 227, 722, 595, 919, 281,  883, 662,  675, 732,  913, 737,
                  818, 80,  859, 26,  912, 748, 1291, 973, 1167, 935, 1116, 985, 856}) &&
        count(s, 1219) <= 9 && lacks_flat(s, {2433}))
        add_evidence(s, 206, detection::flash_script);
    if (level(s, 2) && from_swf(s) && has(s, {1044, 78, 410, 293}) &&
        lacks(s, {213, 919, 227, 1115, 950, 1323, 1079, 1085, 1068}) && switched_on(s, 54))
        set_flag(s, 20, 0x2000000);
    if (from_swf(s) && has(s, {1044, 78, 139, 878, 1055, 1190, 1053, 293, 1189}) && lacks(s, {1082}) &&
        lacks_flat(s, {2395, 2412, 443}) && switched_on(s, 104))
        set_flag(s, 22, 0x800);
}

} // namespace talmiron

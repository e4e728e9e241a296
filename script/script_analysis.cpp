#include "script/script_analysis.h"

#include "script/prologue.h"
#include "script_rules/rule_sets.h"

namespace talmiron {

void analyze_scripts(const scan& s) {
    if (!present(s.doc.script_text))
        return;
    prepare_script_text(s);
    measure_identifiers(s);

    script_e_pre_rules(s);
    script_e_crypt_rules(s);
    script_e_expkit_rules(s);
    script_e_pdf_rules(s);
    script_crypt_rules(s);
    script_pdf_rules(s);
    script_swf_rules(s);
}

} // namespace talmiron

/*
 * Runs the script analysis of one document in a fixed order: it readies the text, marks
 * whitelisted scripts, and then lets the rule groups add their hits and flags to the scan's
 * document, which carries all results.
 */
#include "script/script_analysis.h"

#include "script/prologue.h"
#include "script/rules/groups.h"
#include "script_rules/rule_sets.h"

namespace talmiron {

// The order is behaviour: the first detection hit names the verdict.
void analyze_scripts(const scan& s) {
    if (!present(s.doc.script_text))
        return;
    prepare_script_text(s);
    measure_identifiers(s);
    // This only sets bits; the rules below still run for a whitelisted script.
    whitelist_known_scripts(s);

    script_e_pre_rules(s);
    script_e_crypt_rules(s);
    script_e_expkit_rules(s);
    script_e_pdf_rules(s);
    script_crypt_rules(s);

    check_injected_keywords(s);
    check_page_openings(s);
    check_keyword_sets(s);
    check_page_fingerprints(s);
    check_attack_code(s);
    check_packed_scripts(s);
    check_size_windows(s);

    script_pdf_rules(s);
    check_dense_scripts(s);
    script_swf_rules(s);

    check_keyword_companions(s);
    check_intruders(s);
    check_class_ids(s);
    check_exclusion_lists(s);
    check_keyword_choices(s);
    check_lone_keywords(s);
    check_injected_scripts(s);
    check_text_walks(s);
}

} // namespace talmiron

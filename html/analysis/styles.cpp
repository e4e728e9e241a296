/*
 * Searches the document's style text for keywords and turns the hits into evidence and flags.
 */
#include "html/analysis/analyses.h"
#include "html/analysis/tag_terms.h"
#include "html/text/decoders.h"

namespace talmiron {
namespace {

bool styles_have(const scan& s, tree_id id) {
    return strs_find_in_list(s.doc.style_keyword_hits, id);
}

} // namespace

void analyze_styles(const scan& s) {
    // The blocks must go before the search, or keywords inside them would count as hits. The rules
    // below read only the stored hits, so they have to follow it.
    htmlh_remove_commented_out_blocks(s.doc.style_text);
    s.doc.style_keyword_hits = strs_search_in_tree(s.doc.style_text, *s.engine.keywords.keyword_tree, s.pool);

    if (level(s, 2) && styles_have(s, 284))
        add_evidence(s, 254, detection::attack_code);

    if (level(s, 2) && (styles_have(s, 242) || styles_have(s, 244))) {
        set_flag(s, 6, 0x20);
        s.doc.content_flags |= content_style_keyword;
    }
}

} // namespace talmiron

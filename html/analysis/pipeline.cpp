/*
 * Runs the analyses over one document, then adds up the points and hands the collected URLs to the
 * host. Checks that stand before the script analysis see script text that is not final, so moving
 * one across that line changes what it finds.
 */
#include "html/analysis/pipeline.h"

#include "autorules/autorules.h"
#include "html/analysis/analyses.h"
#include "html/analysis/score.h"
#include "html/analysis/url_report.h"
#include "script/script_analysis.h"

namespace talmiron {

std::int32_t htmlh_analyze_tree(const scan& s) {
    note_active_content(s);
    check_spans(s);
    check_textareas(s);
    analyze_a_tags(s);
    check_metas(s);
    check_embeds(s);
    check_bodies(s);

    analyze_styles(s);
    analyze_scripts(s);

    // From here on the script text is final, and its keyword hits are known.
    check_script_elements(s);
    check_applets(s);
    check_nameless_tags(s);
    check_style_elements(s);
    check_html_tags(s);
    check_options(s);
    check_inputs(s);
    check_images(s);

    analyze_objects(s);
    analyze_iframes(s);
    analyze_urls(s);
    check_document_order(s);
    autorules(s);

    // Counted after the last rule, so that its hits are included.
    const std::int32_t points = calc_points(s.doc);
    report_urls(s.doc.url_report, s.host);
    return points;
}

} // namespace talmiron

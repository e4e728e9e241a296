// Keeps the module linking while its layers are being written. Goes when they are all there.
#include "autorules/autorules.h"
#include "html/analysis/pipeline.h"
#include "html/document/classifiers.h"
#include "html/document/needle_search.h"
#include "html/document/parser.h"
#include "html/document/queries.h"
#include "script/script_analysis.h"
#include "script_rules/rule_sets.h"

// A weak definition gives way to an ordinary one of the same function at link time, without a
// duplicate symbol error. The parameters and namespace must match exactly, or the two count as
// different functions and callers may stay bound to the placeholder.
#define W [[gnu::weak]]
namespace talmiron {
W void script_e_pre_rules(const scan&) {}
W void script_e_crypt_rules(const scan&) {}
W void script_e_expkit_rules(const scan&) {}
W void script_e_pdf_rules(const scan&) {}
W void script_e_iframe_rules(const scan&, const html_object&) {}
W void script_crypt_rules(const scan&) {}
W void script_swf_rules(const scan&) {}
W void script_pdf_rules(const scan&) {}
W void analyze_scripts(const scan&) {}
W void autorules(const scan&) {}
// The answer becomes doc.points in judge, so a document analysed by this body has 0 points.
W std::int32_t htmlh_analyze_tree(const scan&) {
    return 0;
}
// Makes a tree in the pool without looking at the text. Returning null instead would make
// analyse_html2 skip judge altogether.
W html_tree* htmlh_create_tree(const h3_engine&, string_view, std::size_t, std::uint32_t, sm_pool& p) {
    return make<html_tree>(p);
}
// From here on the queries answer as though nothing had been found.
W const html_object* htmlh_find_tag_forwards(const html_object&, tag) {
    return nullptr;
}
W bool a_tag_contains(const scan&, tag, attribute, flat_id) {
    return false;
}
W bool strs_find_url_in_page(const html_tree&, string_view) {
    return false;
}
W bool is_tld_uniq_to_iframes(const scan&, tld_id) {
    return false;
}
W bool is_server_string_uniq_to_iframes(const scan&, const url_object&) {
    return false;
}
W std::uint32_t cstatistical_anomalies(html_tree&) {
    return 0;
}
W bool is_ndb(const scan&) {
    return false;
}
W bool is_ps(const scan&) {
    return false;
}
W bool is_cran(const scan&) {
    return false;
}
W bool find_needles(host_link&, std::span<needle>, std::span<const string_view>) {
    return false;
}
} // namespace talmiron

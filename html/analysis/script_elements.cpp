/*
 * Judges script elements by the language they declare and the source they name. Each opening
 * script tag passes through one check for each of the two, and a last rule then looks at the
 * document as a whole.
 */
#include "html/analysis/analyses.h"
#include "html/analysis/tag_terms.h"
#include "html/text/file_names.h"

namespace talmiron {
namespace {

string_view language_of(const html_object& script) {
    return attribute_text(script, attribute::language);
}

// The names are compared whole, so at most one of the three rules holds for a tag.
void check_encoded_language(const scan& s, string_view language) {
    if (level(s, 2) && language == "vbscript.encode")
        add_evidence(s, 262, detection::packed_script, 13);

    if (level(s, 0) && language == "jscript.encode") {
        add_evidence(s, 263, detection::packed_script, 13);
        // Detection 337 comes on top only if hit 336 is already there, so whatever adds 336 has to
        // run earlier.
        if (has_hit(s, 336))
            add_detection(s, 337, detection::injected);
    }

    if (language == "javascript.encode")
        add_detection(s, 264, detection::packed_script);
}

void check_source(const scan& s, const html_object& script) {
    const url_object& src = src_of(script);
    // A script without a source gets no_url, whose scheme is none, and leaves here.
    if (is_one_of(src.scheme, {scheme::none, scheme::other}))
        return;

    // As it stands this never holds: a script's own source is a URL outside the iframes that has this server.
    if (level(s, 3) && has_tags(s, {tag::iframe}) && src.extension == "js" && src.file_stem.size() == 7 &&
        equals(s, language_of(script), 266) && equals(s, attribute_text(script, attribute::type), 419) &&
        equals(s, src.server, 975) && is_server_string_uniq_to_iframes(s, src))
        set_flag(s, 15, 0x10000);

    // The file must have an executable ending while the URL has no script ending. Any one of the
    // listed keywords in the URL calls the rule off.
    if (src.scheme != scheme::res && !script_ending_attached(src.normalized_url) && exe_ending_attached(src.file) &&
        contains_none(s, src.normalized_url,
                      {457,  521,  520,  471,  522,  531,  534,  537,  568,  871,  872,  873,  874,
                       875,  879,  895,  902,  969,  970,  986,  467,  1079, 1095, 1096, 1121, 1204,
                       1345, 1461, 1472, 1519, 1638, 1639, 1641, 2104, 2103, 2105, 2196, 2240, 2480}))
        set_flag(s, 9, 0x10);

    if (src.server_has_url_encoding && !contains(s, src.normalized_url, 1113))
        add_detection(s, 166, detection::injected);
}

} // namespace

void check_script_elements(const scan& s) {
    for (const html_object& script : opening_objects(s.doc, tag::script)) {
        check_encoded_language(s, language_of(script));
        check_source(s, script);
    }

    // One such script is enough, wherever it stands, and a single meta tag with the keyword in its
    // content calls the rule off.
    if (some_opening_tag(s, tag::script, [](const html_object& script) { return language_of(script) == "vscript"; }) &&
        !a_tag_contains(s, tag::meta, attribute::content, 2426))
        set_flag(s, 6, 0x40000000);
}

} // namespace talmiron

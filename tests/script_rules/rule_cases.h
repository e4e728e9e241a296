// Tables of documents, each with whether one rule must fire on it. Only the marker set, the three sets that use its
// markers and the iframe set run, so no other rule has to be kept quiet.
#pragma once

#include <gtest/gtest.h>

#include "script/prologue.h"
#include "script_rules/rule_sets.h"
#include "tests/support/fixtures.h"

namespace talmiron::test {

struct rule_case {
    const char* what;
    std::string text;
    bool fires;
};

inline std::string script(const std::string& text) {
    return "<script>" + text + "</script>";
}

inline std::string times(std::size_t count, const std::string& text) {
    std::string all;
    while (count-- > 0)
        all += text;
    return all;
}

// The first keywords of the two lists start `distance` bytes apart.
inline std::string kw_at(tree_ids before, std::size_t distance, tree_ids behind) {
    return padded(kw(before), distance) + kw(behind);
}

inline void run_marker_family(const page& p) {
    if (present(p.doc.script_text)) {
        prepare_script_text(p.s);
        measure_identifiers(p.s);
    }
    script_e_pre_rules(p.s);
    script_e_crypt_rules(p.s);
    script_e_expkit_rules(p.s);
    script_e_pdf_rules(p.s);
    for (const html_object& iframe : objects(p.doc, tag::iframe))
        if (!iframe.is_closing)
            script_e_iframe_rules(p.s, iframe);
}

inline std::vector<std::uint32_t> hits_of(const page& p) {
    run_marker_family(p);
    return p.hit_ids();
}

inline void expect_rule(std::uint32_t hit_id, const std::vector<rule_case>& cases,
                        const stand_in::options& options = {}, std::uint32_t parse_flags = parse_found_html) {
    for (const auto& [what, text, fires] : cases) {
        const page p(text, options, parse_flags);
        run_marker_family(p);
        EXPECT_EQ(p.has_hit(hit_id), fires) << hit_id << ": " << what;
    }
}

} // namespace talmiron::test

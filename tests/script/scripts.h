// Documents on which the script analysis, or only its prologue, has run.
#pragma once

#include <gtest/gtest.h>

#include "script/prologue.h"
#include "script/script_analysis.h"
#include "tests/support/fixtures.h"

namespace talmiron::test {

template <void (*Step)(const scan&)>
struct page_after : page {
    explicit page_after(std::string html, stand_in::options options = {}, std::uint32_t flags = parse_found_html)
        : page(std::move(html), std::move(options), flags) {
        Step(s);
    }
};

using prepared = page_after<prepare_script_text>;
using analysed = page_after<analyze_scripts>;

// Three tags, which is enough for the rules that pass over script files by their number of tags.
inline std::string in_page(const std::string& script) {
    return "<p><script>" + script + "</script>";
}

// Each keyword stands alone, as a command.
inline std::string words(tree_ids ids) {
    std::string text;
    for (const tree_id id : ids)
        text += kw({id}) + ";";
    return text;
}

inline bool sets_flag(const std::string& script, std::size_t word, std::uint32_t mask, stand_in::options options = {}) {
    return analysed(in_page(script), std::move(options)).has_flag(word, mask);
}

} // namespace talmiron::test

// What the files of the parser share while one document is being built. It lives on the stack of htmlh_create_tree.
#pragma once

#include "engine/keywords/engine.h"
#include "html/document/document.h"

namespace talmiron {

struct html_parse_scratch {
    const h3_engine& engine;
    sm_pool& pool;
    html_tree& doc;
    string_view text;

    // The ends of the document's lists.
    html_object* last_object = nullptr;
    std::array<html_object*, tag_id_limit> tag_tails{};
    url_object* url_tail = nullptr;
    script_record* script_tail = nullptr;
    style_record* style_tail = nullptr;
};

// Puts a copy of the record at the end of a list. Null when the pool fails.
template <class Record>
Record* append(sm_pool& pool, Record*& first, Record*& last, const Record& record) {
    Record* added = make(pool, record);
    if (added) {
        (last ? last->next : first) = added;
        last = added;
    }
    return added;
}

inline bool add_script_record(html_parse_scratch& scratch, const html_object& owner, script_kind kind, string_view text,
                              string_view language = {}) {
    ++scratch.doc.script_count;
    return append(scratch.pool, scratch.doc.script_list, scratch.script_tail, {&owner, text, language, nullptr, kind});
}

inline bool add_style_record(html_parse_scratch& scratch, const html_object& owner, style_kind kind, string_view text) {
    return append(scratch.pool, scratch.doc.style_list, scratch.style_tail, {&owner, text, nullptr, kind});
}

} // namespace talmiron

// The engine: the vocabularies, made ready for searching. All of it is the host's memory, taken in h3init and given
// back in h3terminate. Nothing writes it in between, so any number of scans can share it.
#pragma once

#include "engine/keywords/flat_searcher.h"
#include "engine/keywords/keyword_tree.h"

namespace talmiron {

struct keyword_store {
    strs_tree* keyword_tree = nullptr;
    strs_tree* preselection_tree = nullptr;
    flex_context* flex = nullptr;
};

struct h3_engine {
    host_link host; // of the set-up; a scan brings its own
    sm_pool engine_pool;
    keyword_store keywords;
};

// Null on failure, with everything given back.
h3_engine* h3init(host_handle* host, std::uint32_t host_ctx, error_code& error);
error_code h3terminate(h3_engine*& engine);

// Absent for an open keyword.
inline string_view flat_text(const h3_engine& engine, flat_id k) {
    return engine.keywords.flex->keywords[k].pattern;
}

} // namespace talmiron

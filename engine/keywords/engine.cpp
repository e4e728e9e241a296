/*
 * Builds the engine that holds the keyword searchers: two string trees in the engine's pool and a
 * flat searcher set up through the host link. h3init takes the engine's block from the host, then
 * starts the pool, then makes the three searchers, stopping at the first that fails. h3terminate
 * ends the flat searcher, then the pool, then gives the block back, and also clears up an engine
 * that was only partly built.
 */
#include "engine/keywords/engine.h"

namespace talmiron {
namespace {

// The quick check goes by the id of each match, so only the keyword tree's ids may share their matches.
bool load_cstr_list(strs_tree& tree, std::span<const keyword_list_entry> list, sm_pool& pool, bool sharing) {
    // Counts the texts of each id, which must lie below tree_id_limit. An id with two texts gets
    // 2, so neither of them is shared.
    std::array<std::uint8_t, tree_id_limit> texts_of{};
    for (const keyword_list_entry& entry : list)
        if (present(entry.stored))
            ++texts_of[entry.id];
    const bool added = std::ranges::all_of(list, [&](const keyword_list_entry& entry) {
        const bool shareable = sharing && texts_of[entry.id] == 1;
        return !present(entry.stored) ||
               strs_add_cstring_to_tree(tree, entry.stored, entry.id, pool, shareable) == TALMIRON_OK;
    });
    return added && strs_finish_tree(tree, pool) == TALMIRON_OK;
}

bool h3_create_preselection_tree(h3_engine& engine) {
    strs_tree* tree = engine.keywords.preselection_tree = strs_create_tree(engine.engine_pool);
    return tree && load_cstr_list(*tree, preselection_vocabulary, engine.engine_pool, /*sharing=*/false);
}

bool add_some_strings(h3_engine& engine) {
    strs_tree* tree = engine.keywords.keyword_tree = strs_create_tree(engine.engine_pool);
    return tree && load_cstr_list(*tree, tree_vocabulary, engine.engine_pool, /*sharing=*/true);
}

bool load_flat_vocabulary(h3_engine& engine) {
    flex_context* flex = engine.keywords.flex = flex_search_init(engine.host);
    return flex && std::ranges::all_of(flat_vocabulary, [&](const keyword_list_entry& entry) {
               return load_flat_keyword(*flex, entry);
           });
}

} // namespace

h3_engine* h3init(host_handle* host, std::uint32_t host_ctx, error_code& error) {
    error = TALMIRON_HOST_FAULT;
    if (!host || host_ctx == 0)
        return nullptr;
    host_link link = link_services(host, host_ctx);
    if (!link.has_services())
        return nullptr;

    error = TALMIRON_OUT_OF_MEMORY;
    void* block = take_block(link, sizeof(h3_engine));
    if (!block)
        return nullptr;
    h3_engine* engine = std::construct_at(static_cast<h3_engine*>(block));
    engine->host = link;
    // The pool must point at the engine's own copy of the link, since `link` ends with this call.
    engine->engine_pool.host = &engine->host;
    sminit(engine->engine_pool);
    if (h3_create_preselection_tree(*engine) && add_some_strings(*engine) && load_flat_vocabulary(*engine))
        error = TALMIRON_OK;
    else
        h3terminate(engine);
    // Null after a failed build, as h3terminate takes the pointer by reference and clears it.
    return engine;
}

error_code h3terminate(h3_engine*& engine) {
    if (!engine || !engine->host.handle || engine->host.ctx == 0 || !engine->host.has_services())
        return TALMIRON_HOST_FAULT;
    if (engine->keywords.flex)
        flex_search_terminate(*engine->keywords.flex);
    smdone(engine->engine_pool);
    // The link lies inside the block that is given back, so a copy has to outlast it.
    const host_link host = engine->host;
    give_back(host, engine);
    engine = nullptr;
    return TALMIRON_OK;
}

} // namespace talmiron

// What every analysis works with. The scan driver owns all of it for the length of one call.
#pragma once

#include "engine/keywords/engine.h"
#include "html/document/document.h"

namespace talmiron {

struct scan {
    host_link& host; // with the status word
    const h3_engine& engine;
    sm_pool& pool;
    html_tree& doc;
};

} // namespace talmiron

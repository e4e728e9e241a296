// Folds an analysed document into one word, and that word into the answer for the host.
#pragma once

#include "engine/keywords/engine.h"
#include "html/document/document.h"

namespace talmiron {

// Bit 0: the document has content. Bit 1: it is suspicious by points. Bit c from 2 on: detection class c applies.
using verdict_flags = std::uint32_t;

verdict_flags h3_set_generic_flags(const html_tree& doc);

// Answers the scan_result bits. The name that comes first by priority, if any, is copied without a NUL.
std::uint32_t name_verdict(verdict_flags flags, const h3_engine& engine, char* detection_name);

} // namespace talmiron

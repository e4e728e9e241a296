// Decides, before any parsing, whether an object is HTML, script or neither: by the preselection keywords, and by its
// name. Nothing is kept.
#pragma once

#include "engine/keywords/engine.h"

namespace talmiron {

enum class content_guess : std::uint8_t { none = 0, html = 1, html_at_start = 2, script = 3 };

// Stops as soon as the answer is certain, which for most pages and scripts is within their first bytes.
content_guess h3_quick_html_check(string_view text, const h3_engine& engine);

// As script_ending_attached, for a host that marks its names as wide; they are read as bytes all the same.
// 1 or 0, or -1 when the host has no room for a copy of the ending.
int unicode_script_ending_attached(host_link& host, string_view name);

} // namespace talmiron

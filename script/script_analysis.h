// The analysis of the document's joined script text. It rewrites that text in place, fills the document's script
// measures and keyword hits, and runs its own rules and the rule sets.
#pragma once

#include "html/document/scan.h"

namespace talmiron {

void analyze_scripts(const scan& s);

} // namespace talmiron

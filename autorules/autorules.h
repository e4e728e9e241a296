// The automatic rules: rows of rule data that judge a document by its whole shape. The rows are constants of the
// module.
#pragma once

#include "html/document/scan.h"

namespace talmiron {

// Runs after the script analysis, whose measures the rows test.
void autorules(const scan& s);

} // namespace talmiron

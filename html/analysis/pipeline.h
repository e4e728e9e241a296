// Runs every analysis over one document, in the order that decides which detection names it.
#pragma once

#include "html/document/scan.h"

namespace talmiron {

// Answers the document's points, after handing the URL report to the host.
std::int32_t htmlh_analyze_tree(const scan& s);

} // namespace talmiron

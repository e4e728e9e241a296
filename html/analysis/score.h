// The document's score, which the verdict compares with the points of one full hit.
#pragma once

#include "html/document/document.h"

namespace talmiron {

// The points of all hits and the weights of all flags, without a cap; 0 for a whitelisted document.
std::int32_t calc_points(const html_tree& doc);

} // namespace talmiron

// Looks for the ids of the body tags in the script elements, however many there are of both. The lists come from the
// scan's pool; the probe texts are the host's memory and go back before the call returns.
#pragma once

#include "html/document/scan.h"

namespace talmiron {

// Whether some script element contains a probe: keyword `opening`, the id of some body tag and keyword `closing`, cut
// to 999 bytes. False when either keyword is open, and when memory runs out.
bool a_script_holds_a_body_id(const scan& s, flat_id opening, flat_id closing);

} // namespace talmiron

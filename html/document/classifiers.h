// Recognises families of harmless documents and texts by their keywords, so that rules can leave them alone.
#pragma once

#include "html/document/scan.h"

namespace talmiron {

// These read the script's keyword hits.
bool is_ndb(const scan& s);
bool is_ps(const scan& s);
bool is_cran(const scan& s);

bool is_marketing_string(string_view text, const h3_engine& engine);
bool is_security_string(string_view text, const h3_engine& engine);

} // namespace talmiron

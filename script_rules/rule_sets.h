// The rule sets. Each applies its own gates of level and origin, and reports only through the document's hits and
// flags. All but the iframe set run from the script analysis, once the script text is final.
#pragma once

#include "html/document/scan.h"

namespace talmiron {

// Lays the markers that the next three sets test.
void script_e_pre_rules(const scan& s);
void script_e_crypt_rules(const scan& s);
void script_e_expkit_rules(const scan& s);
void script_e_pdf_rules(const scan& s);

// Judges one opening iframe.
void script_e_iframe_rules(const scan& s, const html_object& iframe);

void script_crypt_rules(const scan& s);
void script_swf_rules(const scan& s);
void script_pdf_rules(const scan& s);

} // namespace talmiron

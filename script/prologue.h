// Makes the joined script text ready for the rules, and fills the document's script measures. The text is rewritten in
// place; only its found-list takes memory, from the scan's pool.
#pragma once

#include "html/document/scan.h"

namespace talmiron {

// Decodes and normalises the text, counts its bytes and finds its keywords. After this the text is final.
void prepare_script_text(const scan& s);

// Counts the keywords that a name follows, and flags names that look generated.
void measure_identifiers(const scan& s);

} // namespace talmiron

// Makes the record of one URL: its decoded forms, its scheme and its parts. They are views of the value wherever there
// is nothing to decode, and of copies in the document's pool otherwise.
#pragma once

#include "html/document/parse_scratch.h"

namespace talmiron {

// Adds the URL to the document, and a snippet too when it carries script. Null for an absent value, and when the pool
// fails.
const url_object* make_url_object(html_parse_scratch& scratch, const html_object& owner, attribute id,
                                  string_view raw_value);

} // namespace talmiron

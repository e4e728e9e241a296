// Rounds of URL decoding, each followed by the line-keeping normaliser, as a script's nested escapes need. Each round
// after the first looks only where the round before it changed the text, since an escape can appear nowhere else; the
// text and the number of rounds are those of calling htmlh_decode_url and htmlh_enhanced_normalizer in turn. The
// notes of where a round changed the text take blocks from the host, which are given back before the call returns.
#pragma once

#include "engine/base/text.h"
#include "engine/host/host_link.h"

namespace talmiron {

// Runs rounds until one decodes nothing or `most` have decoded something, and answers how many decoded something.
unsigned decode_url_in_rounds(text_buffer& text, unsigned most, host_link& host);

} // namespace talmiron

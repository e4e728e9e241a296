// Rounds of URL decoding, each followed by the line-keeping normaliser, as a script's nested escapes need, and the
// one-byte shift that comes after them. Each round after the first looks only where the round before it changed the
// text, since an escape can appear nowhere else, and the shift looks for escapes only there and in what it shifted.
// The text and the answers are those of htmlh_decode_url, htmlh_enhanced_normalizer and htmlh_un_hoverad. The notes
// of where the text changed take two blocks from the host, an eighth of the text's size each, which go back with the
// record; without them every pass looks at all of the text.
#pragma once

#include "engine/base/text.h"
#include "engine/host/host_link.h"
#include "html/text/place_set.h"

namespace talmiron {

class url_decoding {
public:
    url_decoding(text_buffer& text, host_link& host);

    // Runs rounds until one decodes nothing or `most` have decoded something, and answers how many decoded something.
    unsigned decode_in_rounds(unsigned most);

    // htmlh_un_hoverad, for a text that has not changed since the rounds.
    std::size_t un_hoverad();

private:
    text_buffer& text_;
    // Where the decoder put bytes, and where the normaliser then changed the text.
    place_set decoded_;
    place_set changed_;
    bool noted_ = false; // whether `changed_` holds all places near which an escape may stand
};

} // namespace talmiron

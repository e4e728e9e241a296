#include "html/text/decoding_rounds.h"

#include "html/text/decoders.h"
#include "html/text/normalisers.h"
#include "html/text/position_list.h"

namespace talmiron {
namespace {

bool plain_round(text_buffer& text) {
    if (!htmlh_decode_url(text))
        return false;
    htmlh_enhanced_normalizer(text);
    return true;
}

unsigned plain_rounds(text_buffer& text, unsigned most, unsigned done) {
    while (done < most && plain_round(text))
        ++done;
    return done;
}

} // namespace

unsigned decode_url_in_rounds(text_buffer& text, unsigned most, host_link& host) {
    if (most == 0 || text.size > position_list::largest)
        return plain_rounds(text, most, 0);

    // `decoded` holds where the decoder put bytes, `changed` where the normaliser then changed the text.
    position_list decoded(host);
    position_list changed(host);
    if (!decode_url_noting(text, decoded))
        return 0;
    if (decoded.lost()) {
        htmlh_enhanced_normalizer(text);
        return plain_rounds(text, most, 1);
    }
    normalise_lines_noting(text, decoded.places(), changed);

    for (unsigned rounds = 1; rounds < most; ++rounds) {
        if (changed.lost())
            return plain_rounds(text, most, rounds);
        decoded.clear();
        if (!decode_url_near(text, changed.places(), decoded))
            return rounds;
        if (decoded.lost()) {
            htmlh_enhanced_normalizer(text);
            return plain_rounds(text, most, rounds + 1);
        }
        changed.clear();
        normalise_lines_near(text, decoded.places(), changed);
    }
    return most;
}

} // namespace talmiron

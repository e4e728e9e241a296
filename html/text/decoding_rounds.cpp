/*
 * Undoes nested URL escapes in rounds of decoding and normalising, with two place sets carrying
 * the work forward: decoded_ tells the normaliser where bytes were put, and changed_ tells the
 * next decoder where to look. If either set is lost, plain rounds read the whole text instead.
 */
#include "html/text/decoding_rounds.h"

#include "html/text/decoders.h"
#include "html/text/normalisers.h"
#include "html/text/place_set.h"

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

url_decoding::url_decoding(text_buffer& text, host_link& host)
    : text_(text), decoded_(host, text.size), changed_(host, text.size) {}

unsigned url_decoding::decode_in_rounds(unsigned most) {
    noted_ = false;
    if (most == 0 || !present(text_) || decoded_.lost() || changed_.lost())
        return plain_rounds(text_, most, 0);

    if (!decode_url_noting(text_, decoded_))
        return 0;
    normalise_lines_noting(text_, decoded_, changed_);
    noted_ = true;
    for (unsigned rounds = 1; rounds < most; ++rounds) {
        decoded_.clear();
        // The text has not changed since changed_ was last filled, so leaving here keeps that set
        // valid for un_hoverad.
        if (!decode_url_near(text_, changed_, decoded_))
            return rounds;
        changed_.clear();
        normalise_lines_near(text_, decoded_, changed_);
    }
    return most;
}

std::size_t url_decoding::un_hoverad() {
    if (!noted_)
        return htmlh_un_hoverad(text_);
    noted_ = false;
    return un_hoverad_near(text_, changed_, decoded_);
}

} // namespace talmiron

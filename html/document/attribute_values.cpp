/*
 * Rewrites a pool copy of an attribute value in place, decoding its numeric references and, for
 * raw values, normalising it first.
 */
#include "html/document/attribute_values.h"

#include "html/text/decoders.h"
#include "html/text/normalisers.h"

namespace talmiron {
namespace {

string_view with_references_decoded(text_buffer value) {
    htmlh_remove_html_encoded_special_characters(value);
    // Decoding can bring in bytes that the normaliser has not seen, so it runs again, but only if
    // something was decoded.
    if (htmlh_decode_html(value) != 0)
        htmlh_normalize_buffer(value);
    return value;
}

} // namespace

string_view decode_attribute(string_view value, sm_pool& pool) {
    // "&#" is looked for only from the first '&' on; "a&b" has none and comes back uncopied.
    return contains(tail(value, value.find('&')), "&#") ? with_references_decoded(copy_text(pool, value)) : value;
}

string_view normalise_attribute(string_view value, sm_pool& pool) {
    if (value.empty())
        return value;
    text_buffer copy = copy_text(pool, value);
    detecting_normalizer(copy);
    return with_references_decoded(copy);
}

} // namespace talmiron

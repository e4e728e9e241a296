/*
 * Turns the text of one tag into its attribute records. A tag_index, built in one pass, tells
 * which table rows are named, and each of those is then looked up, decoded or made into a URL
 * object, and recorded as a script or style where its row says so. The records share one pool
 * array with a slot for each named row, and the object's span grows over it as they are filled.
 * Sizes and visibility come last because they are read from the finished records.
 */
#include "html/document/attributes.h"

#include <bit>

#include "html/document/attribute_search.h"
#include "html/document/attribute_table.h"
#include "html/document/attribute_values.h"
#include "html/document/classifiers.h"
#include "html/document/url_objects.h"
#include "html/text/measures.h"

namespace talmiron {
namespace {

// Fills the object's next slot. False when the pool fails.
bool add_attribute(html_parse_scratch& scratch, html_object& object, std::span<html_attribute> slots,
                   const known_attribute& known, string_view value) {
    html_attribute& added = slots[object.attributes.size()];
    // The span grows before the text is known, so after a failure its last record may have no
    // text.
    object.attributes = slots.first(object.attributes.size() + 1);
    added.id = known.id;
    ++scratch.doc.attribute_counts[index_of(known.id)];

    if (known.use == attribute_use::url) {
        added.url = make_url_object(scratch, object, known.url_id, value);
        if (added.url)
            added.text = added.url->value;
    } else {
        added.text = decode_attribute(value, scratch.pool);
    }
    if (!present(added.text))
        return false;

    if (known.use == attribute_use::handler)
        return add_script_record(scratch, object, known.handler_kind, added.text);
    if (known.use == attribute_use::style)
        return add_style_record(scratch, object, style_kind::attribute, added.text);
    return true;
}

struct extent {
    std::int32_t number;
    size_class kind;
};

extent read_extent(string_view value) {
    if (value.empty())
        return {-1, size_class::absent};
    const std::int32_t number = leading_number(value);
    // A leading number of 0 can mean "0" or no number at all, as in "auto"; the second test tells
    // them apart.
    if (number == 0 && htmlh_is_number(value) == number_form::none)
        return {-1, size_class::not_a_number};
    if (number == 0)
        return {0, size_class::zero};
    // Percentages are settled before the test for tiny sizes: "100%" is full and "2%" ordinary,
    // while a plain "2" is tiny.
    if (contains(value, "%"))
        return {number, number == 100 ? size_class::full : size_class::ordinary};
    return {number, number < 3 ? size_class::tiny : size_class::ordinary};
}

// Sizes and visibility are read while the tag's records are fresh in the caches: a later pass over the whole chain
// would fetch each record again.
void measure(const h3_engine& engine, html_object& object) {
    const extent width = read_extent(attribute_text(object, attribute::width));
    const extent height = read_extent(attribute_text(object, attribute::height));
    object.width = width.number;
    object.width_class = width.kind;
    object.height = height.number;
    object.height_class = height.kind;
    object.style_invisible = htmlh_style_is_invisible(attribute_text(object, attribute::style), engine);
}

} // namespace

bool extract_attributes(html_parse_scratch& scratch, html_object& object, std::size_t name_length) {
    tag_index index(tail(scratch.text, object.start_offset), object.tag_text.size(), object.tag_id, name_length);
    // This also skips measure, so the object keeps the size fields it came with.
    if (index.named_count == 0)
        return true;
    const auto slots = make_array<html_attribute>(scratch.pool, index.named_count);
    if (slots.empty())
        return false;

    // Takes the lowest bit first and then clears it, which gives table order: bits 2 and 5 yield
    // row 2, then row 5.
    for (row_set left = index.named_rows; left != 0; left &= left - 1) {
        const auto row = static_cast<std::size_t>(std::countr_zero(left));
        const known_attribute& known = attribute_table::rows[row];
        // The search starts at the noted place, not at the tag's start. A row without a value
        // takes no slot, so the span may end up shorter than the array.
        const string_view value = htmlh_look_for_attr(index, known.name, index.first_position[row], false);
        if (present(value) && !add_attribute(scratch, object, slots, known, value))
            return false;
    }
    measure(scratch.engine, object);
    return true;
}

} // namespace talmiron

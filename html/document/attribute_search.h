// Finds attributes in the text of one tag. A name can stand at any word start, which is any byte after a space or a
// quote, even inside another attribute's value. Values are views of the parsed text.
#pragma once

#include <array>

#include "engine/base/text.h"
#include "html/document/ids.h"

namespace talmiron {

// A bit for each row of the attribute table.
using row_set = std::uint64_t;

// What one pass over a tag has learnt. Only the first 100 word starts with the same first byte count.
struct tag_index {
    // `from_tag` runs from the '<' to the end of the parsed text, since a quoted value may pass the tag's end.
    tag_index(string_view from_tag, std::size_t tag_length, tag id, std::size_t name_length);

    string_view text;
    std::size_t length;
    // Each attribute that is found takes its name and its value off this, and no longer name is looked for.
    std::int64_t remaining_tag_length;

    std::array<std::uint8_t, 256> position_count{};
    std::array<std::uint32_t, 256> last_position; // set where the count is not 0

    // The attributes that belong on this kind of tag and are named in it.
    row_set named_rows = 0;
    std::size_t named_count = 0;
    std::array<std::uint32_t, 64> first_position; // set for those rows
};

// The value after the first `name` that starts at `min_offset` in the tag or later; absent when there is none. With
// `valueless_ok` the name may also end the tag, and the answer is "no_value" whatever follows it.
string_view htmlh_look_for_attr(tag_index& index, string_view name, position min_offset, bool valueless_ok);

} // namespace talmiron

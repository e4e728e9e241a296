// The names of the tags that become objects of a document.
#pragma once

#include <optional>

#include "engine/base/text.h"
#include "html/document/ids.h"

namespace talmiron {

struct tag_name {
    tag id;
    std::size_t length;
};

// The name with which the text begins, in either case; a space or a '>' must end it. Nothing for a name that makes no
// object. A name is given up as soon as it is too long to be known, so a flood of tags that never end stays cheap.
std::optional<tag_name> read_tag_name(string_view text);

} // namespace talmiron

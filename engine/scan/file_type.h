// Tells from an object's first bytes whether it is a kind of file that is no web content.
#pragma once

#include "engine/base/text.h"
#include "engine/host/host_link.h"

namespace talmiron {

// Only the two named kinds are analysed. The others are known by their magic bytes alone, and go by numbers.
enum class file_type_code : std::uint8_t {
    unrecognised = 0,
    // "MZ" or "ZM" without a usual executable header: a page may hide behind two such bytes.
    odd_executable = 12,
};

file_type_code h3_filetype(const host_link& host, string_view head_view);

} // namespace talmiron

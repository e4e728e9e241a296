// The checksum that rule 10204 looks for, as the build stores it in the module from data/script_checksum.tsv.
#pragma once

#include <cstdint>
#include <optional>

namespace talmiron {

// Nothing while the value is open.
extern const std::optional<std::uint32_t> script_checksum;

} // namespace talmiron

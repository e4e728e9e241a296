// The arguments of talmiron-scan.
#pragma once

#include "host/options.h"

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace talmiron::stand_in {

struct command_line {
    options scan;
    std::vector<std::string> paths;
    bool verbose = false;
    bool help = false;
};

struct usage_error : std::runtime_error {
    using runtime_error::runtime_error;
};

extern const std::string_view help_text;

// The arguments come without the program's name. Throws usage_error.
command_line parse_command_line(std::span<const char* const> arguments);

} // namespace talmiron::stand_in

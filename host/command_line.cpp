/*
 * Turns the arguments into scan options and paths in one pass from left to right. Each value goes
 * through a parser of its own that returns a checked value or throws usage_error. A repeated
 * --level or --origin replaces the earlier one, while --disable and paths add up.
 */
#include "host/command_line.h"

#include <charconv>

namespace talmiron::stand_in {

// The extern declaration in the header gives this constant external linkage; without it, it would
// be local to this file.
constexpr std::string_view help_text =
    R"(Usage: talmiron-scan [--level -1..4] [--origin pdf|swf|chm] [--disable ID]... [--verbose] PATH...

Judges web pages and scripts. Folders are walked in sorted order; links inside them are not followed.

  --level N      how many rules run, from -1 (the fewest) to 4 (all); the default is 2
  --origin KIND  treat the files as taken out of a PDF, Flash or compiled-help file
  --disable ID   switch the rule with that number off; may be repeated
  --verbose      also show the iframe URLs of each file, and the rule numbers that --disable takes
  --help         show this text
  --             take all that follows as paths

Each file gets one line:
  PATH: OK
  PATH: NAME FOUND
  PATH: NAME SUSPICIOUS
  PATH: reason ERROR

The exit code is 1 when anything is found or suspicious, otherwise 2 after an error, otherwise 0.
)";

namespace {

template <class Number>
std::optional<Number> parse_number(std::string_view text) {
    Number number = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // The whole text must be used up: "3x" stops early and is refused. Empty text, a leading plus
    // sign or space, and a number too big for the type fail as well, as does a minus sign for an
    // unsigned type.
    return error == std::errc() && stop == end ? std::optional(number) : std::nullopt;
}

int parse_level(const std::string& text) {
    const auto level = parse_number<int>(text);
    // The range matters beyond the message: session::scan_flags uses the level as an index into
    // its table.
    if (!level || *level < lowest_level || *level > highest_level)
        throw usage_error("--level takes a number from -1 to 4, not '" + text + "'");
    return *level;
}

container parse_origin(const std::string& text) {
    if (const auto origin = container_named(text))
        return *origin;
    throw usage_error("--origin takes pdf, swf or chm, not '" + text + "'");
}

std::uint32_t parse_rule_number(const std::string& text) {
    const auto number = parse_number<std::uint32_t>(text);
    if (!number)
        throw usage_error("--disable takes a rule number, not '" + text + "'");
    return *number;
}

} // namespace

command_line parse_command_line(std::span<const char* const> arguments) {
    command_line parsed;
    bool options_ended = false;
    for (auto next = arguments.begin(); next != arguments.end();) {
        // The step forward comes first, so that value() finds the argument after the option.
        const std::string argument = *next++;
        // Takes the next argument whatever it looks like. That lets "--level -1" work, and makes
        // "--level --verbose" fail in parse_level.
        const auto value = [&] {
            if (next == arguments.end())
                throw usage_error(argument + " needs a value");
            return std::string(*next++);
        };
        // Options and paths may be mixed. A lone "-" counts as an unknown option unless "--" came
        // before it.
        if (options_ended || !argument.starts_with('-'))
            parsed.paths.push_back(argument);
        else if (argument == "--level")
            parsed.scan.level = parse_level(value());
        else if (argument == "--origin")
            parsed.scan.origin = parse_origin(value());
        else if (argument == "--disable")
            parsed.scan.disabled.insert(parse_rule_number(value()));
        else if (argument == "--verbose")
            parsed.verbose = true;
        else if (argument == "--help")
            parsed.help = true;
        else if (argument == "--")
            options_ended = true;
        else
            throw usage_error("unknown option '" + argument + "'");
    }
    // Can be told only at the end, as paths may follow options.
    if (parsed.paths.empty() && !parsed.help)
        throw usage_error("no file or folder was named");
    return parsed;
}

} // namespace talmiron::stand_in

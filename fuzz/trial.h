// What a fuzzer input means. Its first bytes choose what the host says and does, and the rest is the object:
//
//     0     the level, from -1
//     1     the origin: none, PDF, Flash, compiled help
//     2     the name: a page's, a script's, a page's passed as wide, a script's passed as wide
//     3     the mishap, in the order of the enumeration
//     4     which allocation, read or seek it strikes, from 1
//     5-7   the size that the host claims, least significant byte first; 0 for the true one, all ones for beyond 32
//     bits
//
// Each choice is taken modulo the number of alternatives, so every input has a meaning.
#pragma once

#include "host/scanner.h"

namespace talmiron::fuzz {

enum class mishap : std::uint8_t {
    none,
    one_refusal,
    lasting_refusal,
    failed_read,
    failed_seek,
    other_memory_contents
};

struct trial {
    std::string_view bytes; // of the input
    stand_in::options sound;
    mishap kind = mishap::none;
    std::size_t nth = 1;
};

trial read_trial(std::string_view input);

// Scans the object under a sound host, and again with the mishap. Answers what the module did wrong, if anything.
std::optional<std::string> misconduct(const stand_in::scanner& module, const trial& tried);

} // namespace talmiron::fuzz

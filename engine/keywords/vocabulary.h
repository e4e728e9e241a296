// The three vocabularies as the build stores them in the module, from the files in data/. The texts are scrambled so
// that other scanners do not take the module for the attacks that it looks for; the key is no secret.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/base/lists.h"
#include "engine/base/text.h"

namespace talmiron {

// A keyword of the keyword tree or the preselection tree, found with all others in one pass over a text.
using tree_id = std::uint16_t;
using tree_ids = list_of<tree_id>;
inline constexpr std::size_t tree_id_limit = 1528;

// A keyword of the flat vocabulary, searched on its own.
using flat_id = std::uint16_t;
using flat_ids = list_of<flat_id>;
inline constexpr std::size_t flat_keyword_count = 2546;

struct keyword_list_entry {
    // Scrambled. Absent for an open entry, which keeps its number and never matches anything.
    string_view stored;
    std::uint16_t id;
};

extern const std::span<const keyword_list_entry> flat_vocabulary;
extern const std::span<const keyword_list_entry> tree_vocabulary;
extern const std::span<const keyword_list_entry> preselection_vocabulary;

inline constexpr std::uint8_t scrambling_key = 0xA5;

// Writes the plain bytes and a NUL after them, and answers them.
string_view strnDecryptH3(string_view stored, char* output);
// The same for the first 255 bytes, at most, of a NUL-terminated stored text.
string_view strDecryptH3(const char* stored, char* output);

} // namespace talmiron

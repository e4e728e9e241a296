/*
 * Restores scrambled texts by XOR with one key, byte by byte, into the caller's buffer.
 */
#include "engine/keywords/vocabulary.h"

namespace talmiron {

string_view strnDecryptH3(string_view stored, char* output) {
    const auto unscramble = [](char c) { return static_cast<char>(byte_value(c) ^ scrambling_key); };
    *std::ranges::transform(stored, output, unscramble).out = '\0';
    return {output, stored.size()};
}

string_view strDecryptH3(const char* stored, char* output) {
    // `output` may need 256 bytes: 255 of text and the NUL.
    return strnDecryptH3(head(stored, 255), output);
}

} // namespace talmiron

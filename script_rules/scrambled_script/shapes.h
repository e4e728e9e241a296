// The tests of the scrambled-script rules that are too long to stand in the rule itself. None keeps any memory.
#pragma once

#include "script/terms/terms.h"

namespace talmiron {

// ---- Of one snippet's text ----

// Starts with a call of flat keyword 1419, and has four more at set distances.
bool opens_with_spaced_call(const scan& s, string_view text);
// Has a short chain of fragments, and all of it after the first 800 bytes.
bool has_late_chain(const scan& s, string_view text);
// More than 60,000 bytes of numeric data begin at the first flat keyword 1421.
bool has_huge_numeric_block(const scan& s, string_view text);
// The first block of more than 5,000 such bytes is followed by the fragments that use it.
bool has_numeric_block_and_decoder(const scan& s, string_view text);

// ---- Of the script text ----

// The third 323 opens an argument of more than 10,000 bytes, and a command follows it.
bool has_long_quoted_argument(const scan& s);
// A function in parentheses that decodes something before the next 1302.
bool has_wrapped_decoder(const scan& s);
// There are more plus signs than uses of the two keywords that they could join.
bool has_surplus_of_plus_signs(const scan& s);
// One of three decoder loops is followed by a stretch of short string literals that are added up.
bool has_loop_before_split_strings(const scan& s);

} // namespace talmiron

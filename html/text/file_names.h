// What the ending of a file name says about the file. The functions only read the caller's text, and answer false for
// an absent one.
#pragma once

#include "engine/base/text.h"

namespace talmiron {

// The name holds ".exe", ".bat" or ".pif", and none of them first appears in the query or as the start of a longer
// word.
bool exe_ending_attached(string_view name);

// One of those endings is followed by another dot.
bool exe_ending_within(string_view name);

// These three ask how the text from the last dot on begins, so ".json" is a script ending. Only the first ignores case.
bool script_ending_attached(string_view name);
bool markup_ending_attached(string_view name);
bool picture_ending_attached(string_view name);

} // namespace talmiron

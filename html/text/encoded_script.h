// The decoder of encoded script blocks: "#@~^", a header, the script under a substitution that changes from byte to
// byte, check bytes, and "^#~@". It works in place on the caller's buffer.
#pragma once

#include "engine/base/text.h"

namespace talmiron {

// Replaces each block by its plain script, shrinks the size and clears every byte from the new end to the old one. A
// block without an end marker runs to the end of the text. Text outside the blocks stays as it is, NUL bytes included.
void htmlh_ms_dot_encode(text_buffer& text);

} // namespace talmiron

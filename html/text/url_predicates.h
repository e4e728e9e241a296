// Tests of URLs and server names against short fixed lists of domain endings and shell words. They only read the
// caller's text, mind its case, and answer false or not_found for an absent one.
#pragma once

#include "engine/base/text.h"

namespace talmiron {

// A "&#", or a '%' followed by 1 to 7, stands before the path begins.
bool htmlh_server_contains_url_encoding(string_view url);

// A common domain ending, or ".www", starts before `end`. It may reach past it.
bool htmlh_is_servername(string_view text, position end);

// The same for an ending that is followed by '@'.
bool htmlh_is_servername_before_at(string_view text, position end);

// The text has no space, and holds "://", a common domain ending or "www.".
bool htmlh_is_url(string_view text);

// Where a domain ending stands in the middle of a name, as in "example.com.invalid". The order of our list decides
// between different endings, not their places in the text.
position htmlh_find_subtld(string_view text);

// The name of a common shell command occurs, even inside a word.
bool shell_command_within(string_view text);

} // namespace talmiron

/*
 * Sorts file names by searching for known endings: the two tests for ".exe" and its like search
 * the whole name, while the other three look only at the part from its last dot on.
 */
#include "html/text/file_names.h"

namespace talmiron {
namespace {

// From the last dot on; empty without one.
string_view ending_of(string_view name) {
    return tail(name, name.rfind('.'));
}

// The range leaves out a and z, and the rules that ask were tuned with it.
bool continues_a_word(char c) {
    return c >= 'b' && c <= 'y';
}

} // namespace

bool exe_ending_attached(string_view name) {
    const position query = name.find('?');
    bool attached = false;
    for (const string_view ending : {".exe", ".bat", ".pif"}) {
        const position at = find(name, ending);
        if (at == not_found)
            continue;
        // Only the first place of each ending counts, and one bad place fails the name even after
        // another ending has passed. So "a.exe?b" passes, "a?b.exe" fails because the '?' comes
        // first, and "a.exec" fails on the 'c'.
        if (query < at || continues_a_word(byte_at(name, at + ending.size())))
            return false;
        attached = true;
    }
    return attached;
}

bool exe_ending_within(string_view name) {
    return contains(name, ".exe.") || contains(name, ".bat.") || contains(name, ".pif.");
}

bool script_ending_attached(string_view name) {
    const string_view ending = ending_of(name);
    return starts_with_ignoring_case(ending, ".js") || starts_with_ignoring_case(ending, ".vbs");
}

bool markup_ending_attached(string_view name) {
    const string_view ending = ending_of(name);
    return starts_with(ending, ".htm") || starts_with(ending, ".css") || starts_with(ending, ".xml");
}

bool picture_ending_attached(string_view name) {
    const string_view ending = ending_of(name);
    return starts_with(ending, ".jpg") || starts_with(ending, ".png") || starts_with(ending, ".gif");
}

} // namespace talmiron

/*
 * Compares an object's first bytes with tables of magic bytes and answers a type code, by which
 * read_document drops everything but unrecognised objects and odd executables. The leading table
 * is asked first, then, for objects out of a PDF, a test for binary streams, then the trailing
 * table and last a search for AIFF sound. The first hit decides, so the order of steps and entries
 * is part of the result.
 */
#include "engine/scan/file_type.h"

#include <span>

#include "engine/host/queries.h"
#include "html/text/measures.h"

namespace talmiron {
namespace {

using namespace std::string_view_literals;

// Shorter objects are never typed.
constexpr std::size_t shortest_head = 40;

// The code is turned into a file_type_code as it stands. Magic bytes that contain a NUL need the
// sv suffix, because a view made from a plain literal ends at the first NUL.
struct magic {
    string_view bytes;
    std::uint8_t code;
};

// The first that fits decides.
constexpr magic leading_magics[] = {
    {"[Version]", 6},
    {"[General]", 6},
    {"[main]", 6},
    {"\xCA\xFE\xBA\xBE", 1},
    {"PK\x03\x04", 2},
    {"\x06\x00"sv, 18},
    {"\x80", 3},
    {"\0\0\0\0\0\0\0\0\0\0\0\0\x61\x15\x06"sv, 4},
    {"<!DOCTYPE NETSCAPE-Bookmark-file-1>", 5},
    {"MZ\x90\x00\x03"sv, 8},
    {"MZ\x6C\x00\x01"sv, 8},
    {"SQLite format 3", 9},
    {"!<arch>", 10},
    {"regf", 11},
    {"MZ", 12},
    {"ZM", 12},
    {"MIDR\x0B", 13},
    {"GSCM\xC8", 14},
    {"CNWTE", 15},
    {"\xAC\xED\x00\x05\x73\x72\x00"sv, 21},
};

// These come after the test for binary streams of a PDF document.
constexpr magic trailing_magics[] = {
    {"BM", 16}, {"\x01\xF7", 19}, {"\x01\xE7", 19}, {"\x01\xDF", 19}, {"\xCA\xFE\xD0\x0D", 20},
};

// The "CNWTE" entry has the code 15 as well, so the number alone does not tell the two apart.
// read_document drops both.
constexpr file_type_code binary_pdf_stream{15};
constexpr file_type_code aiff_sound{17};

constexpr string_view binary_stream_prefixes[] = {
    "\x01\xFF\xFF\xFF",
    "\x01\x8F\x8F\x93",
    "\x01\xBB\xBB\xC0",
    "\x03\x03\xAC\x07",
    "\xF5\xFB\xFD\xFB",
    "\x01\x01\x01\x01\x01",
    "\x01\x02\x03\x04\x05",
    "\x02\x03\x04\x05\x06",
    "\x30\x86\x70\x70\x73",
    "\x1C\x1C\x1C\x1C\x1C",
    "\x01\x74\x74\x74\xE7",
    "\x03\x03\x03\x03\x03",
    "\x01\x5E\x5E\x5E\xFE",
    "?????",
    "\x01\xAC\xAD\xAD\xD2",
    "'''''",
    ";;;;;",
    "\xC6\xC7\xB7\x73\x73\x71",
    "\x03\x26\x40\x06\x03\xE8",
    "\x01\x01\x02\x03\x01\x01",
    "\x04\x04\x04\x04\x04\x04",
    "\x35\x04\x02\x20\x73\x63",
    "\xFF\xFF\xFF\xFF\xFF\xFF",
    "\xFD\xFD\xFD\xFD\xFD\xFD",
    "6****,",
    "\x7F\x7F\x7F\x7F",
};

// Searches in table order, so a longer magic must stand before its own prefix: "MZ" followed by 90
// 00 03 gives 8 only because it precedes the bare "MZ", which gives 12 and would let the object be
// analysed.
const magic* find_magic(std::span<const magic> magics, string_view bytes) {
    const auto found = std::ranges::find_if(magics, [&](const magic& m) { return starts_with(bytes, m.bytes); });
    return found == magics.end() ? nullptr : &*found;
}

// Without a known prefix, at least 11 of the first 20 bytes must lie outside printable ASCII.
// Tabs, line ends and bytes above 0x7E count towards that, NUL does not.
bool looks_binary(string_view bytes) {
    const auto is_control = [](char c) { return c != '\0' && !within(byte_value(c), 0x20, 0x7E); };
    return std::ranges::any_of(binary_stream_prefixes,
                               [&](string_view prefix) { return starts_with(bytes, prefix); }) ||
           std::ranges::count_if(head(bytes, 20), is_control) > 10;
}

bool is_aiff(string_view bytes) {
    return (starts_with(bytes, "FORM") || starts_with(bytes, "form")) &&
           (strsizestr(bytes, "AIFF", 20) != not_found || strsizestr(bytes, "aiff", 20) != not_found);
}

} // namespace

file_type_code h3_filetype(const host_link& host, string_view head_view) {
    // A short object is not dropped: unrecognised lets read_document carry on with it.
    if (head_view.size() < shortest_head)
        return file_type_code::unrecognised;
    if (const magic* found = find_magic(leading_magics, head_view))
        return file_type_code{found->code};
    // Some prefixes, such as ";;;;;", are plain text. Without the PDF condition, a script that
    // opens like that would be typed as binary and never parsed.
    if (was_in_pdf(host) && looks_binary(head_view))
        return binary_pdf_stream;
    if (const magic* found = find_magic(trailing_magics, head_view))
        return file_type_code{found->code};
    return is_aiff(head_view) ? aiff_sound : file_type_code::unrecognised;
}

} // namespace talmiron

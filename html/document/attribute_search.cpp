#include "html/document/attribute_search.h"

#include <bit>

#include "html/document/attribute_table.h"

namespace talmiron {
namespace {

using attribute_table::rows;
static_assert(std::size(rows) <= 64, "a row_set has a bit for each row");

constexpr std::uint8_t most_word_starts = 100;

// A table, so that the pass over a tag need not branch on each byte.
constexpr auto separators = [] {
    std::array<std::uint8_t, 256> table{};
    table[' '] = table['\''] = table['"'] = 1;
    return table;
}();

constexpr auto rows_of_tag = [] {
    std::array<row_set, tag_id_limit> sets{};
    for (std::size_t id = 0; id < sets.size(); ++id)
        for (std::size_t row = 0; row < std::size(rows); ++row)
            sets[id] |= row_set{rows[row].tags[id]} << row;
    return sets;
}();

// The low five bits tell the letters apart and are the same in both cases.
constexpr std::size_t byte_class_count = 32;

constexpr std::size_t byte_class(char c) {
    return byte_value(c) % byte_class_count;
}

// For each of a word's first bytes, the rows whose name it could belong to. Few other words pass all three.
constexpr auto rows_by_byte = [] {
    std::array<std::array<row_set, byte_class_count>, 3> sets{};
    for (std::size_t at = 0; at < sets.size(); ++at)
        for (std::size_t row = 0; row < std::size(rows); ++row)
            for (const char c : at < rows[row].name.size() ? slice(rows[row].name, at, at + 1) : " =")
                sets[at][byte_class(c)] |= row_set{1} << row;
    return sets;
}();

row_set rows_that_may_start(string_view text, position at) {
    row_set possible = ~row_set{0};
    for (const auto& by_class : rows_by_byte)
        possible &= by_class[byte_class(byte_at(text, at++))];
    return possible;
}

bool name_stands_at(string_view text, position at, string_view name, bool valueless_ok) {
    const char follower = byte_at(text, at + name.size());
    return (follower == '=' || follower == ' ' || (follower == '>' && valueless_ok)) && text[at] == name.front() &&
           starts_with_ignoring_case(tail(text, at), name);
}

void note_word_start(tag_index& index, position at, row_set wanted) {
    const std::uint8_t first_byte = byte_value(index.text[at]);
    if (index.position_count[first_byte] == most_word_starts)
        return;
    ++index.position_count[first_byte];
    index.last_position[first_byte] = static_cast<std::uint32_t>(at);

    for (row_set left = wanted & ~index.named_rows & rows_that_may_start(index.text, at); left != 0; left &= left - 1) {
        const auto row = static_cast<std::size_t>(std::countr_zero(left));
        if (name_stands_at(index.text, at, rows[row].name, false)) {
            index.named_rows |= row_set{1} << row;
            index.first_position[row] = static_cast<std::uint32_t>(at);
            ++index.named_count;
        }
    }
}

// The quote that opens a value also closes any earlier one of its kind, so however many quotes are left open, no byte
// lies in more than three quoted values.
string_view quoted_value(string_view text, position opening) {
    position end = opening;
    do
        end = text.find(text[opening], end + 1);
    while (end != not_found && text[end - 1] == '\\');
    return slice(text, opening + 1, end);
}

string_view bare_value(string_view text, position start) {
    position end = start;
    for (; end < text.size(); ++end) {
        const char c = text[end];
        if (c == '>' || c == '"' || c == '\'' || (c == ' ' && text[end - 1] != '\\'))
            break;
    }
    return slice(text, start, end);
}

string_view value_after(const tag_index& index, position name_end) {
    position at = name_end + 1;
    for (const char skipped : {' ', '=', ' '})
        if (byte_at(index.text, at) == skipped)
            ++at;
    if (at >= index.length)
        return {};
    const char first = index.text[at];
    return first == '"' || first == '\'' || first == '`' ? quoted_value(index.text, at) : bare_value(index.text, at);
}

} // namespace

tag_index::tag_index(string_view from_tag, std::size_t tag_length, tag id, std::size_t name_length)
    : text(from_tag), length(tag_length), remaining_tag_length(static_cast<std::int64_t>(tag_length - name_length)) {
    // Word starts come at places that no processor can predict, so those of a stretch are gathered before any is used.
    constexpr std::size_t stretch = 256;
    std::array<std::uint32_t, stretch> starts;
    for (position at = 1; at < tag_length;) {
        std::size_t count = 0;
#pragma GCC unroll 4
        for (const position stop = std::min(at + stretch, tag_length); at < stop; ++at) {
            starts[count] = static_cast<std::uint32_t>(at);
            count += separators[byte_value(from_tag[at - 1])];
        }
        for (const position start : std::span(starts).first(count))
            note_word_start(*this, start, rows_of_tag[index_of(id)]);
    }
}

string_view htmlh_look_for_attr(tag_index& index, string_view name, position min_offset, bool valueless_ok) {
    const std::uint8_t first_byte = byte_value(byte_at(name, 0));
    if (index.position_count[first_byte] == 0 || index.remaining_tag_length < std::ssize(name))
        return {};
    for (position at = std::max<position>(min_offset, 1); at <= index.last_position[first_byte]; ++at) {
        if (!separators[byte_value(index.text[at - 1])] || !name_stands_at(index.text, at, name, valueless_ok))
            continue;
        if (valueless_ok)
            return "no_value";
        const string_view value = value_after(index, at + name.size());
        if (present(value))
            index.remaining_tag_length -= std::ssize(name) + std::ssize(value);
        return value;
    }
    return {};
}

} // namespace talmiron

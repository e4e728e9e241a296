// An automatic rule is one row of tests over the whole document, all of which must hold. The build makes the rows of
// data/automatic_rules.txt, and takes the names of predicates and sets that the file may use from the enums here.
// The rows and all their lists are constants of the module.
#pragma once

#include <limits>

#include "html/document/document.h"

namespace talmiron {

enum class predicate : std::uint8_t {
    was_in_swf,
    was_in_pdf,
    is_ps,
    has_many_backslash_x,
    has_script_tag_before_head,
    has_script_tag_after_closing_html,
    stat_has_many_calcs,
    stat_has_very_few_spaces,
    stat_has_many_numbers,
    stat_has_a_prominent_number,
    stat_has_a_prominent_calc,
    stat_has_many_punctuation_marks,
    stat_has_instable_chars,
};
inline constexpr std::size_t predicate_count = index_of(predicate::stat_has_instable_chars) + 1;

enum class predicate_requirement : std::uint8_t { untested, is_true, is_false };
enum class control_char_test : std::uint8_t { untested, zero, non_zero };

// Inclusive at both ends. The default admits every value.
template <class Number>
struct window {
    Number min = 0;
    Number max = std::numeric_limits<Number>::max();

    constexpr bool admits(std::uint64_t value) const { return within(value, min, max); }
};

struct keyword_count_window {
    tree_id id;
    window<std::uint16_t> count;
};

// Hosts can read a rule's tag and attribute lists as exported tables of 32-bit ids that end with -1. A row views such
// a table without its end.
using stored_ids = std::span<const std::int32_t>;
inline constexpr std::int32_t end_of_table = -1;

template <class Id>
constexpr std::int32_t stored(Id id) {
    return static_cast<std::int32_t>(id);
}

enum class clause_kind : std::uint8_t { flat_absent, attribute_contains_flat };

// A test beside the columns, and so in none of the exported tables.
struct extra_clause {
    clause_kind kind;
    tag tag_id = {};
    attribute attribute_id = {};
    flat_id keyword = 0;
};

enum class rule_action : std::uint8_t { add_hit, set_flag };

// What turns most documents away comes first, so that passing over a row reads little of it.
struct automatic_rule {
    std::uint16_t rule_id = 0; // the flag rows have none
    bool is_open = false;      // some of its values are unknown: it never holds, and its columns are left empty
    rule_action action = rule_action::add_hit;
    bool is_detection = false;
    std::int8_t min_level = std::numeric_limits<std::int8_t>::min();

    window<std::uint64_t> object_size = {};
    window<std::uint32_t> object_count = {};
    window<std::uint32_t> keyword_tally_a = {};
    window<std::uint32_t> keyword_tally_b = {};
    window<std::uint32_t> anomaly_count = {};
    control_char_test control_chars = control_char_test::untested;
    std::array<predicate_requirement, predicate_count> predicates = {};

    stored_ids tags_present = {};
    stored_ids tags_absent = {};
    stored_ids attributes_present = {};
    stored_ids attributes_absent = {};
    std::span<const tree_id> keywords_present = {};
    std::span<const tree_id> keywords_absent = {};
    // A few rows need more absent than their exported and stored lists show. These ids belong to the same list, after
    // the stored ones.
    stored_ids tags_absent_too = {};
    std::span<const tree_id> keywords_absent_too = {};
    std::span<const keyword_count_window> keyword_counts = {};
    std::span<const extra_clause> extra_clauses = {};
};

enum class rule_set : std::uint8_t {
    autorules_31_60,
    autorules_korvel_1,
    autorules_korvel_2,
    autorules_korvel_3,
    autorules_korvel_4,
};
inline constexpr std::size_t rule_set_count = index_of(rule_set::autorules_korvel_4) + 1;

// All rows in the order in which they run, and the stretch of them that each set is.
extern const std::span<const automatic_rule> automatic_rule_table;
extern const std::array<std::span<const automatic_rule>, rule_set_count> automatic_rule_sets;

} // namespace talmiron

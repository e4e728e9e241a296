/*
 * Decides for each row whether a document passes all of its tests, and if so adds a hit or sets a
 * flag. The row is data, and the code is a fixed chain of checks that stops at the first failure.
 * Predicate answers are kept in an array that the caller owns and hands to each row, so it must
 * belong to the same document as the scan.
 */
#include "autorules/evaluator.h"

#include "autorules/primitives.h"
#include "script/terms/terms.h"

namespace talmiron {
namespace {

// A rule's hit id is this plus its number.
constexpr std::uint32_t hit_id_base = 20000;

bool work_out(predicate which, const scan& s) {
    switch (which) {
    case predicate::was_in_swf:
        return from_swf(s);
    case predicate::was_in_pdf:
        return from_pdf(s);
    case predicate::is_ps:
        return is_ps(s);
    case predicate::has_many_backslash_x:
        return has_many_backslash_x(s.doc);
    case predicate::has_script_tag_before_head:
        return has_script_tag_before_head(s.doc);
    case predicate::has_script_tag_after_closing_html:
        return has_script_tag_after_closing_html(s.doc);
    case predicate::stat_has_many_calcs:
        return stat_has_many_calcs(histogram(s));
    case predicate::stat_has_very_few_spaces:
        return stat_has_very_few_spaces(histogram(s));
    case predicate::stat_has_many_numbers:
        return stat_has_many_numbers(histogram(s));
    case predicate::stat_has_a_prominent_number:
        return stat_has_a_prominent_number(histogram(s));
    case predicate::stat_has_a_prominent_calc:
        return stat_has_a_prominent_calc(histogram(s));
    case predicate::stat_has_many_punctuation_marks:
        return stat_has_many_punctuation_marks(histogram(s));
    case predicate::stat_has_instable_chars:
        return stat_has_instable_chars(histogram(s));
    }
    // Reached only by a value without a case. A row that requires such a predicate to be false
    // would then pass it, so a new enumerator needs its case above.
    return false;
}

bool windows_hold(const automatic_rule& row, const scan& s) {
    return row.object_size.admits(object_size(s)) && row.object_count.admits(count_objects(s.doc)) &&
           row.anomaly_count.admits(anomalies(s)) && row.keyword_tally_a.admits(s.doc.keyword_tally_a) &&
           row.keyword_tally_b.admits(s.doc.keyword_tally_b);
}

// Compares two truths, so that one line serves both tests. With 3 control characters, zero gives
// true == false and fails, while non_zero gives false == false and holds.
bool control_chars_hold(control_char_test test, const html_tree& doc) {
    return test == control_char_test::untested || (test == control_char_test::zero) == (doc.control_char_count == 0);
}

// A row's absent lists end with the ids that its stored tables lack.
bool tags_hold(const automatic_rule& row, const html_tree& doc) {
    return autorule_has_tags(doc, row.tags_present) && autorule_has_not_tags(doc, row.tags_absent) &&
           autorule_has_not_tags(doc, row.tags_absent_too);
}

bool keywords_hold(const automatic_rule& row, const html_tree& doc) {
    return autorule_has_strings(doc, row.keywords_present) && autorule_has_not_strings(doc, row.keywords_absent) &&
           autorule_has_not_strings(doc, row.keywords_absent_too);
}

bool attributes_hold(const automatic_rule& row, const html_tree& doc) {
    return autorule_has_atts(doc, row.attributes_present) && autorule_has_not_atts(doc, row.attributes_absent);
}

bool lists_hold(const automatic_rule& row, const html_tree& doc) {
    return tags_hold(row, doc) && keywords_hold(row, doc) && attributes_hold(row, doc);
}

// A host may count its calls, so the origin is asked anew by every row that tests it; the other answers are the
// document's and are worked out once.
bool is_asked_anew(predicate which) {
    return which == predicate::was_in_swf || which == predicate::was_in_pdf;
}

bool predicates_hold(const automatic_rule& row, const scan& s, predicate_answers& answers) {
    for (std::size_t i = 0; i < predicate_count; ++i) {
        if (row.predicates[i] == predicate_requirement::untested)
            continue;
        // The enumerators count up from zero without gaps, so a column's position is its
        // predicate. The count is taken from the last enumerator: one added behind it would not be
        // tested here until that count follows.
        const auto which = static_cast<predicate>(i);
        if (answers[i] == remembered::unknown || is_asked_anew(which))
            answers[i] = work_out(which, s) ? remembered::yes : remembered::no;
        // An unmet requirement ends the row, and later predicates are not worked out for it. If
        // the answer is no and the row wants is_false, false != false is false, so the loop goes
        // on.
        if ((answers[i] == remembered::yes) != (row.predicates[i] == predicate_requirement::is_true))
            return false;
    }
    return true;
}

// For flat_absent only the keyword is read; the clause's tag and attribute ids have no effect.
bool clause_holds(const extra_clause& clause, const scan& s) {
    switch (clause.kind) {
    case clause_kind::flat_absent:
        return lacks_flat(s, {clause.keyword});
    case clause_kind::attribute_contains_flat:
        return a_tag_contains(s, clause.tag_id, clause.attribute_id, clause.keyword);
    }
    return false;
}

void act(const automatic_rule& row, const scan& s) {
    // Flag rows have no number and leave no hit. For the others, rule 31 is reported as 20031.
    if (row.action == rule_action::set_flag)
        set_flag(s, 18, 0x100);
    else
        html_add_hit(s, hit_id_base + row.rule_id, detection::shape_match, row.is_detection);
}

} // namespace

// In a fixed order, which the host sees through the origin questions: the windows, the lists, the predicates, and then
// the control bytes, the extra clauses and the keyword counts.
bool autorule_matches(const automatic_rule& row, const scan& s, predicate_answers& answers) {
    // The test of is_open has to stay: an open row's columns are empty, and empty windows and
    // lists admit everything, so without it the row could match nearly any document. Since &&
    // stops early, a row that fails on its level, windows or lists puts no origin question to the
    // host.
    return !row.is_open && level(s, row.min_level) && windows_hold(row, s) && lists_hold(row, s.doc) &&
           predicates_hold(row, s, answers) && control_chars_hold(row.control_chars, s.doc) &&
           std::ranges::all_of(row.extra_clauses,
                               [&](const extra_clause& clause) { return clause_holds(clause, s); }) &&
           autorule_count_strings(s.doc, row.keyword_counts);
}

void run_rules(std::span<const automatic_rule> rows, const scan& s, predicate_answers& answers) {
    // A match doesn't end the loop, so one document can collect hits from several rows.
    for (const automatic_rule& row : rows)
        if (autorule_matches(row, s, answers))
            act(row, s);
}

} // namespace talmiron

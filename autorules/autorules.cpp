/*
 * Runs the five sets of rows over one document, one after another, each taken from the shared
 * table by its enumerator. They share one array of predicate answers, so what a row of the first
 * set has worked out is still known to the rows of the last.
 */
#include "autorules/autorules.h"

namespace talmiron {

void autorules(const scan& s) {
    // Made afresh for each call, since the answers describe one document only.
    predicate_answers answers{};
    autorules_31_60(s, answers);
    autorules_korvel_1(s, answers);
    autorules_korvel_2(s, answers);
    autorules_korvel_3(s, answers);
    autorules_korvel_4(s, answers);
}

void autorules_31_60(const scan& s, predicate_answers& answers) {
    run_rules(automatic_rule_sets[index_of(rule_set::autorules_31_60)], s, answers);
}

void autorules_korvel_1(const scan& s, predicate_answers& answers) {
    run_rules(automatic_rule_sets[index_of(rule_set::autorules_korvel_1)], s, answers);
}

void autorules_korvel_2(const scan& s, predicate_answers& answers) {
    run_rules(automatic_rule_sets[index_of(rule_set::autorules_korvel_2)], s, answers);
}

void autorules_korvel_3(const scan& s, predicate_answers& answers) {
    run_rules(automatic_rule_sets[index_of(rule_set::autorules_korvel_3)], s, answers);
}

void autorules_korvel_4(const scan& s, predicate_answers& answers) {
    run_rules(automatic_rule_sets[index_of(rule_set::autorules_korvel_4)], s, answers);
}

} // namespace talmiron

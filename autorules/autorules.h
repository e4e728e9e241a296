// The automatic rules: rows of rule data that judge a document by its whole shape. The rows are constants of the
// module.
#pragma once

#include "autorules/evaluator.h"

namespace talmiron {

// Runs after the script analysis, whose measures the rows test.
void autorules(const scan& s);

// The five sets, in the order in which it runs them.
void autorules_31_60(const scan& s, predicate_answers& answers);
void autorules_korvel_1(const scan& s, predicate_answers& answers);
void autorules_korvel_2(const scan& s, predicate_answers& answers);
void autorules_korvel_3(const scan& s, predicate_answers& answers);
void autorules_korvel_4(const scan& s, predicate_answers& answers);

} // namespace talmiron

// Tests rows against one document. The hits that they add come from the scan's pool.
#pragma once

#include "autorules/rule.h"
#include "html/document/scan.h"

namespace talmiron {

// The predicates of one document. Some cost a pass over it, so each is worked out when a row first needs it, and only
// then; the two that ask the host about the origin are asked again by each row that needs them.
using predicate_answers = std::array<remembered, predicate_count>;

bool autorule_matches(const automatic_rule& row, const scan& s, predicate_answers& answers);

// Every row that holds acts at once, so hits are listed in the order of the rows.
void run_rules(std::span<const automatic_rule> rows, const scan& s, predicate_answers& answers);

} // namespace talmiron

// Brings attribute values into the form that rules search. The answer is the value itself where nothing needs to
// change, and otherwise a copy in the pool; it is absent for an absent value and when the pool fails.
#pragma once

#include "engine/memory/pool.h"

namespace talmiron {

// Removes the references to control bytes, decodes the other numeric ones, and normalises what they gave.
string_view decode_attribute(string_view value, sm_pool& pool);

// The same for a value that has not been through the normaliser.
string_view normalise_attribute(string_view value, sm_pool& pool);

} // namespace talmiron

// All the words that rules are written in. A rule is one statement: gates first, then terms over the tree keywords,
// then searches in the text, and one action.
#pragma once

#include "html/document/classifiers.h"
#include "html/text/statistics.h"
#include "script/terms/actions.h"
#include "script/terms/byte_terms.h"
#include "script/terms/element_terms.h"
#include "script/terms/flat_terms.h"
#include "script/terms/gates.h"
#include "script/terms/position_terms.h"
#include "script/terms/snippet_terms.h"
#include "script/terms/tree_terms.h"

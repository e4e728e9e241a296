// The script analysis's own rules, one group to a file. They read the final script text and report only through the
// document's hits and flags.
//
// The first detection hit names the verdict, so a group is a stretch of one fixed order, named for what most of its
// rules look for. Moving a rule that adds a hit changes behaviour.
#pragma once

#include "html/document/scan.h"

namespace talmiron {

void whitelist_known_scripts(const scan& s);

void check_injected_keywords(const scan& s);
void check_page_openings(const scan& s);
void check_keyword_sets(const scan& s);
void check_page_fingerprints(const scan& s);
void check_attack_code(const scan& s);
void check_packed_scripts(const scan& s);
void check_size_windows(const scan& s);
void check_dense_scripts(const scan& s);
void check_keyword_companions(const scan& s);
void check_intruders(const scan& s);
void check_class_ids(const scan& s);
void check_exclusion_lists(const scan& s);
void check_keyword_choices(const scan& s);
void check_lone_keywords(const scan& s);
void check_injected_scripts(const scan& s);
void check_text_walks(const scan& s);

} // namespace talmiron

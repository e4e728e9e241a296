// Tells kinds of documents and texts by their keywords: the harmless families that rules leave alone, styles that hide
// their element, and classes of servers. Nothing here takes memory, and an absent text is of no kind.
#pragma once

#include "html/document/scan.h"

namespace talmiron {

// These read the script's keyword hits.
bool is_ndb(const scan& s);
bool is_ps(const scan& s);
bool is_cran(const scan& s);

bool is_marketing_string(string_view text, const h3_engine& engine);
bool is_security_string(string_view text, const h3_engine& engine);

bool htmlh_style_is_invisible(string_view style, const h3_engine& engine);

// A server that is nothing but an ending has none.
tld_id get_server_tld(string_view server, const h3_engine& engine);

// Each has a list of keywords, and answers the length of the first on it that the URL contains, or 0.
std::size_t htmlh_contains_url_part_of_crit_institution(string_view url, const keyword_store& store);
std::size_t htmlh_contains_url_part_of_crit_institution2(string_view url, const keyword_store& store);
std::size_t htmlh_contains_url_part_of_crit_institution3(string_view url, const keyword_store& store);

} // namespace talmiron

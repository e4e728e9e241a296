/*
 * Decides what kind a document, text, style, server or URL is from the numbered keywords found in
 * it. The document tests read the counts in the script's hit list, which the script analysis has
 * to fill first; one of them also searches the object's name. The other tests search the text they
 * are given. Small helpers count and search, and the public functions supply the keyword lists,
 * thresholds and exceptions.
 */
#include "html/document/classifiers.h"

namespace talmiron {
namespace {

bool is_large(const html_tree& doc) {
    return doc.object_size > 100'000;
}

std::uint32_t count_in_script(const scan& s, tree_id id) {
    return strs_count_in_list(s.doc.script_keyword_hits, id);
}

// Counts the different keywords that occur, not their hits: one found 50 times still adds 1.
std::size_t count_present(const scan& s, tree_ids ids) {
    const auto occurs = [&](tree_id id) { return count_in_script(s, id) > 0; };
    return static_cast<std::size_t>(std::ranges::count_if(ids, occurs));
}

bool holds_any(string_view text, const h3_engine& engine, flat_ids keywords) {
    return strs_multi_strstr(*engine.keywords.flex, text, keywords);
}

// The order of the list decides, not the place in the text: if several keywords occur, the
// earliest listed gives the length.
std::size_t length_of_first_found(string_view text, const keyword_store& store, flat_ids keywords) {
    for (const flat_id k : keywords)
        if (flex_search(*store.flex, text, k) != not_found)
            return store.flex->keywords[k].pattern.size();
    return 0;
}

// The table is tried from the top and the first ending that fits wins, so an ending that is the
// tail of a longer one must stand below it.
struct server_ending {
    flat_id keyword;
    tld_id id;
};

// The longer ones first. The build checks the length of each.
constexpr server_ending server_endings[] = {
    {1125, tld_id::ending_1125}, {1250, tld_id::ending_1250}, {1377, tld_id::ending_1377}, {510, tld_id::ending_510},
    {1252, tld_id::ending_1252}, {1251, tld_id::ending_1251}, {1376, tld_id::ending_1376}, {1375, tld_id::ending_1375},
};

} // namespace

// The 4 is the length of the list, so all its keywords must occur; change both together. A match
// in the object's name is enough at any size.
bool is_ndb(const scan& s) {
    return (is_large(s.doc) && count_present(s, {119, 118, 908, 917}) == 4) ||
           holds_any(s.doc.object_name, s.engine, {1338});
}

bool is_ps(const scan& s) {
    std::size_t score =
        count_present(s, {1036, 1385, 1097, 1096, 1317, 1035, 1042, 1039, 1333, 1037, 1038, 1040, 1043, 1048, 1047,
                          1060, 1356, 1319, 1061, 1103, 1104, 1114, 1287, 1357, 1312, 1149, 1034, 1252, 1389});
    // Frequent keywords count only from a threshold on. Five hits of 1334 give 1 point and still
    // need another, while 21 hits of 1336 give 2 and decide alone.
    score += count_in_script(s, 1334) >= 5 ? 1U : 0U;
    score += count_in_script(s, 1335) >= 4 ? 1U : 0U;
    score += count_in_script(s, 1336) >= 21 ? 2U : 0U;
    score += count_in_script(s, 1386) >= 21 ? 2U : 0U;
    return score >= 2;
}

bool is_cran(const scan& s) {
    return is_large(s.doc) && count_in_script(s, 1485) > 30 && count_in_script(s, 118) > 30;
}

// 1187 counts only without 1176, which is also on the security list below.
bool is_marketing_string(string_view text, const h3_engine& engine) {
    return holds_any(text, engine,
                     {1178, 1179, 1180, 1181, 1182, 1183, 1184, 1185, 1186, 1189, 1190, 1191, 1192, 1193, 1194, 1188,
                      1195, 1046}) ||
           (holds_any(text, engine, {1187}) && !holds_any(text, engine, {1176}));
}

bool is_security_string(string_view text, const h3_engine& engine) {
    return holds_any(text, engine, {1167, 1168, 1169, 1170, 1171, 1172, 1173, 1174, 1175, 1176, 1177});
}

bool htmlh_style_is_invisible(string_view style, const h3_engine& engine) {
    if (!present(style))
        return false;
    const auto any = [&](flat_ids keywords) { return holds_any(style, engine, keywords); };
    // Keywords needed together take a call each, since one call is content with any of its list.
    const bool hides = (any({82}) && any({343})) || (any({81}) && any({80})) ||
                       (any({277}) && any({278}) && any({1264, 1265, 1266, 1267, 1268, 1269, 1270, 1271}));
    // Either of these two overrules every combination above.
    return hides && !any({1483, 1484});
}

tld_id get_server_tld(string_view server, const h3_engine& engine) {
    for (const auto& [keyword, id] : server_endings) {
        const string_view ending = flat_text(engine, keyword);
        // The size check keeps back() off an empty server, and comparing last bytes first spares
        // most full comparisons. With 11 bytes and an ending of 3, the tail starts at 8.
        if (present(ending) && server.size() > ending.size() && server.back() == ending.back() &&
            tail(server, server.size() - ending.size()) == ending)
            return id;
    }
    return tld_id::none;
}

std::size_t htmlh_contains_url_part_of_crit_institution(string_view url, const keyword_store& store) {
    return length_of_first_found(url, store,
                                 {395, 396, 397, 398, 399, 400, 401, 402, 403, 404, 405, 406, 407, 408, 409});
}

std::size_t htmlh_contains_url_part_of_crit_institution2(string_view url, const keyword_store& store) {
    return length_of_first_found(url, store, {537, 536, 538, 548, 552, 553, 554, 555, 535, 544, 543, 542,
                                              541, 540, 539, 545, 546, 547, 549, 550, 551, 556, 557});
}

std::size_t htmlh_contains_url_part_of_crit_institution3(string_view url, const keyword_store& store) {
    return length_of_first_found(url, store, {836, 837, 838, 843, 844, 845, 846});
}

} // namespace talmiron

// Scrambled and packed script: the keyword chains of decoder loops, the data that they feed on, snippets that hold a
// whole set of decoder fragments, and snippets that stand where injected ones do.
#include "script_rules/rule_sets.h"
#include "script_rules/scrambled_script/shapes.h"

namespace talmiron {
namespace {

bool one_snippet_page(const scan& s) {
    return is_page(s) && one_snippet(s);
}

// ---- Injected snippets, and the rules that build on markers ----

bool has_decoder_chain(const scan& s, string_view text) {
    return contains_in_order(s, text, {378, 1420, 1422, 389});
}

// Position decides here, not content. A neighbour on one side is enough: an opening body, or a
// closing div, td or a directly before the owner; an opening div or a closing body after it. An
// opening html tag after the owner counts only if the next object of the owner's own tag is a
// closing one, and that condition is read only once the html tag has been seen.
bool stands_between_elements(const html_object& owner) {
    const html_object* before = owner.prev;
    const html_object* behind = after_element(owner);
    return (is_opening(behind, tag::html) && owner.next_same_tag->is_closing) || is_opening(before, tag::body) ||
           is_closing(behind, tag::body) || is_closing(before, tag::div) || is_opening(behind, tag::div) ||
           is_closing(before, tag::td) || is_closing(before, tag::a);
}

// URLs of any other scheme are passed over, even if their text holds one of the keywords.
bool links_to_any(const scan& s, flat_ids keywords) {
    return std::ranges::any_of(urls(s.doc), [&](const url_object& url) {
        return url.scheme == scheme::http && contains_any(s, url.raw_value, keywords);
    });
}

// Only the owner of the first snippet with the decoder chain is placed. If that one stands
// elsewhere, a later snippet with the same chain does not rescue the test, and with no such
// snippet the null owner gives false.
bool has_chain_between_elements(const scan& s) {
    const html_object* owner = owner_of_first_snippet(s, has_decoder_chain);
    return owner && stands_between_elements(*owner);
}

bool value_opens_block(const scan& s, const html_object& object) {
    return contains(s, attribute_text(object, attribute::value), 1421);
}

// All three tests read the text of one snippet, the one that names an element whose value
// attribute holds 1421. Fragments scattered over several snippets therefore do not add up to a
// match.
bool decodes_element_value(const scan& s) {
    const string_view text = snippet_naming_element(s, value_opens_block);
    return contains(s, text, 1448) && contains_any(s, text, {1449, 1450, 1451, 1452, 1453, 1454}) &&
           contains(s, text, 382);
}

// Each rule here starts from a marker, so script_e_pre_rules has to run first; without its hits
// none of these rules can report.
void marked_decoders(const scan& s) {
    // Marker 10010 feeds three rules that divide the documents between them: this one wants a page
    // of three nodes or more, 10019 a script file, and 10020 a page of exactly two nodes. An http
    // link with keyword 1432 or 1447 vetoes only this rule, not the other two.
    if (has_hit(s, 10010) && is_page(s) && node_count(s) >= 3 && has_chain_between_elements(s) &&
        !links_to_any(s, {1432, 1447}))
        add_detection(s, 10014, detection::scrambled_script);

    if (has_hit(s, 10016) && decodes_element_value(s))
        add_detection(s, 10017, detection::scrambled_script);

    if (has_hit(s, 10013) && is_script_file(s) && object_size(s) <= 3999 && stat_has_many_numbers(histogram(s)) &&
        get_pmarks(histogram(s)) > 250)
        add_detection(s, 10018, detection::scrambled_script);

    if (has_hit(s, 10010) && is_script_file(s))
        add_detection(s, 10019, detection::scrambled_script);

    if (has_hit(s, 10010) && one_snippet_page(s) && node_count(s) == 2)
        add_detection(s, 10020, detection::scrambled_script);

    // The same page shape as 10020, but starting from marker 10012, and it adds evidence under the
    // unnamed detection instead of a named one.
    if (level(s, 2) && has_hit(s, 10012) && one_snippet_page(s) && node_count(s) == 2)
        add_evidence(s, 10023, detection::unnamed);
}

// This test and the next two share one pattern: find the first snippet of a given shape, then ask
// where its owner stands. They differ in the places they accept. This one takes only an owner that
// opens the document or is appended to it; has_injected_late_chain also takes one right after a
// closing head or html tag, and has_injected_numeric_block one right after an opening body tag.
bool has_injected_call(const scan& s) {
    const html_object* owner = owner_of_first_snippet(s, opens_with_spaced_call);
    return owner && (opens_document(*owner) || is_appended(*owner));
}

bool has_injected_late_chain(const scan& s) {
    const html_object* owner = owner_of_first_snippet(s, has_late_chain);
    return owner && (opens_document(*owner) || is_appended(*owner) || is_closing(owner->prev, tag::head) ||
                     is_closing(owner->prev, tag::html));
}

bool has_injected_numeric_block(const scan& s) {
    const html_object* owner = owner_of_first_snippet(s, has_numeric_block_and_decoder);
    return owner && (opens_document(*owner) || is_appended(*owner) || is_opening(owner->prev, tag::body));
}

// The keyword order is tested on the script as a whole, and the shape and place on a single
// snippet. Both must hold, so changing a keyword list here also changes which pages reach the
// snippet test.
void injected_snippets(const scan& s) {
    if (is_page(s) && in_order(s, {1045, 643, 128, 2, 78}) && has_injected_call(s))
        add_detection(s, 10025, detection::scrambled_script);

    if (is_page(s) && in_order(s, {248, 128, 2, 109}) && has_injected_late_chain(s))
        add_detection(s, 10026, detection::scrambled_script);
}

// The first two rules share marker 10022 and the same lower bound, but only the one for script
// files has an upper bound. A value of 120 fails both, 121 is enough for either, and 200 is still
// accepted on a page but not in a script file.
void punctuation_and_numeric_data(const scan& s) {
    if (level(s, 2) && has_hit(s, 10022) && one_snippet_page(s) && get_pmarks(histogram(s)) > 120)
        add_evidence(s, 10027, detection::unnamed);

    if (level(s, 2) && has_hit(s, 10022) && is_script_file(s) && within(get_pmarks(histogram(s)), 121, 199))
        add_evidence(s, 10028, detection::unnamed);

    // The call to here() lets the closing 128 start at the byte where the chain's last keyword,
    // 109, was found, instead of only after it. The whole chain must then finish close to the end
    // of the script, which is what the limit of 49 measures.
    if (one_snippet_page(s) && script_length(s) > 1000 && s.doc.keyword_tally_a <= 4 && node_count(s) <= 9 &&
        near_end(s, sequence(s, 250, {1045, 643, 132, 122, 124, 1053, 133, 109}).here().then(128), 49))
        add_detection(s, 10029, detection::scrambled_script);

    // The snippet may have any length, because has_huge_numeric_block sets its own minimum. A page
    // with a single snippet does not qualify, however large its block is.
    if (has_hit(s, 10015) && is_page(s) && snippet_count(s) >= 2 &&
        some_snippet(s, 0, unlimited, has_huge_numeric_block))
        add_detection(s, 10030, detection::scrambled_script);

    if (has_hit(s, 10031) && one_snippet_page(s) && script_length(s) >= 8001 && get_pmarks(histogram(s)) > 1400)
        add_detection(s, 10032, detection::intruder);

    if (has_hit(s, 10033) && is_page(s) && node_count(s) >= 3 && has_injected_numeric_block(s))
        add_detection(s, 10034, detection::scrambled_script);
}

// ---- Decoder loops in the joined script text ----

void intruding_loops(const scan& s) {
    if (is_page(s) && node_count(s) >= 3 && count(s, 1045) >= 2 && has(s, {410}) && count(s, 122) >= 2 &&
        has_long_quoted_argument(s))
        add_detection(s, 10035, detection::intruder);

    // This is the one rule in the set that asks for level 4, and it still adds a full detection
    // instead of evidence.
    if (level(s, 4) && is_page(s) && node_count(s) >= 3 && in_order(s, {1045, 132, 122, 124, 123, 78}))
        add_detection(s, 10036, detection::intruder);

    if (has_hit(s, 10011) && is_page(s) && node_count(s) <= 19 && snippet_count(s) <= 3)
        add_detection(s, 10037, detection::intruder);

    // The data is looked for in the text of the body tag itself, not in the script. The attribute
    // test has to stay before the hex test: it proves that the page has a body tag before
    // first_tag is dereferenced.
    if (has_hit(s, 10038) && first_has_attributes(s, tag::body, {attribute::onload}) &&
        hex_run(first_tag(s, tag::body)->tag_text) >= 3001)
        add_detection(s, 10039, detection::intruder);

    // Neither a page nor a script file is asked for, so the level and the keyword chain alone
    // decide.
    if (level(s, 2) && in_order(s, 300, {1045, 109, 423, 78, 63, 1181}))
        add_detection(s, 10049, detection::intruder);
}

// Looks for 201, then for the first 1419 after it, and demands the other fragments behind that
// point. The rest begins one byte after the start of the 1419 match, so a fragment may overlap
// that match but cannot start at or before its first byte. 1699 and the four before it must all be
// there; of 341 and 1700 one is enough.
bool has_fragments_after_opening(const scan& s, string_view text) {
    const position call = next_flat(s, text, 1419, find_flat(s, text, 201));
    if (call == not_found)
        return false;
    const string_view rest = tail(text, call + 1);
    return contains_all(s, rest, {41, 382, 1425, 378, 1699}) && contains_any(s, rest, {341, 1700});
}

void wrapped_loops(const scan& s) {
    if (has_wrapped_decoder(s))
        add_detection(s, 10050, detection::scrambled_script);

    // Cheap structure first: the two tags and the keyword chain are tested on the document, and
    // only then are snippets of 500 to 1000 bytes searched for the fragments.
    if (is_page(s) && has_tags(s, {tag::html, tag::body}) &&
        sequence(s, 10, {1301, 1045}).then_within(70, {109, 1181, 1053}) &&
        some_snippet(s, 500, 1000, has_fragments_after_opening))
        add_detection(s, 10051, detection::scrambled_script);

    if (level(s, 3) && is_page(s) &&
        sequence(s, 600, {1045, 68, 132, 643, 132, 123, 132, 122, 124, 123})
            .here()
            .then_within(1500, {1045, 128, 1045, 643, 2, 249, 248, 249, 248, 249, 248, 1181, 1181, 1181, 1298, 109}) &&
        has_flat(s, {1505}))
        add_evidence(s, 10052, detection::unnamed);

    if (level(s, 3) && one_snippet_page(s) && has_surplus_of_plus_signs(s))
        add_evidence(s, 10053, detection::unnamed);
}

// The text's last byte takes no part in the run.
bool has_hex_data_from(const scan& s, position start) {
    return hex_run(tail(without_last(script_text(s), 1), start)) >= 1001;
}

// Looks back over the 1000 bytes before the given end. With the end at 5000 the search starts at
// 4000, and a 352, a run of five 132s, and a 132 followed by four 122s must each finish before
// 5000. All three searches start from the same point, so the chains may interleave. An end below
// 1001 is refused first, which keeps the subtraction from reaching the start of the text or
// wrapping round.
bool has_loops_just_before(const scan& s, const trail& end) {
    if (!end || end.at < 1001)
        return false;
    const trail stretch = follow(s, end.at - 1000);
    return precedes(stretch.then(352), end) && precedes(stretch.then_within(1000, {132, 132, 132, 132, 132}), end) &&
           precedes(stretch.then_within(1000, {132, 122, 122, 122, 122}), end);
}

// All four rules need level 3 and a script file, so the test is made once at the top. They add
// evidence independently of each other, and one file can collect several.
void script_files_with_data(const scan& s) {
    if (!level(s, 3) || !is_script_file(s))
        return;
    // Shared by the next two chain rules, as the point before which the loops must stand and after
    // which the hex data must follow.
    const trail guard = sequence(s, 30, {53, 78, 353});

    if (has_hit(s, 10054) && script_length(s) >= 1001 && contains_times(s, script_text(s), 1541, 2))
        add_evidence(s, 10055, detection::unnamed);

    // The order of the two calls matters. has_loops_just_before returns false for a guard that was
    // not found, so has_hex_data_from only gets a real position.
    if (has_loops_just_before(s, guard) && has_hex_data_from(s, guard.at))
        add_evidence(s, 10056, detection::unnamed);

    // A looser form of 10056: one long chain of loops in place of three short ones, with the guard
    // 1 to 499 bytes behind the chain's end.
    if (apart(sequence(s, 1200, {68, 132, 132, 132, 132, 68, 132, 132}), guard, 1, 499) &&
        has_hex_data_from(s, guard.at))
        add_evidence(s, 10057, detection::unnamed);

    // No guard is needed here, so the hex run may stand anywhere in the script. The small size,
    // the two nodes and the three uses of 1544 take its place.
    if (has_hit(s, 10038) && object_size(s) <= 9999 && node_count(s) == 2 &&
        contains_times(s, script_text(s), 1544, 3) && has_hex_data_from(s, 0))
        add_evidence(s, 10058, detection::unnamed);
}

// ---- Loops together with the data that they decode ----

bool has_decoder_and_letter_run(const scan& s, string_view text) {
    // The fragments and the run must be in the same snippet. The run has to be longer than 400
    // lower-case letters, and the last byte of the text is left out of it.
    return contains_all(s, text, {378, 341, 382, 383, 340}) && longest_run(without_last(text, 1), is_lower) > 400;
}

// Here two keywords may start at the same byte.
bool has_loop_after_long_gap(const scan& s) {
    // The first two uses of 643 must lie at least 10,001 bytes apart, and the loop is then
    // followed from the second one. A keyword that cannot be found leaves the trail empty, so only
    // the final result needs to be tested.
    static constexpr tree_id loop[] = {68, 122, 124, 410, 1267, 122, 78, 294};
    trail reached = nth_of(s, 2, 643);
    if (!apart(first_of(s, 643), reached, 10001))
        return false;
    for (const tree_id id : loop)
        reached = reached.here().then(id);
    return static_cast<bool>(reached);
}

// At the very end of the text a shorter run will do.
bool has_hex_payload(string_view text) {
    // The first test can succeed only if all of the last 1001 bytes are hex digits, because a run
    // of more than 1000 must then fill the whole piece. Anywhere else the run must be longer than
    // 10,000. A run of 5000 digits thus counts when it reaches the last byte, but not when a quote
    // and a bracket follow it.
    return hex_run(last_bytes(text, 1001)) > 1000 || hex_run(without_last(text, 1)) > 10000;
}

void loops_with_long_data(const scan& s) {
    // The iframe raises the same shape from evidence to a detection. At level 3 a page with an
    // iframe gets both hits, 10059 and 10060.
    if (is_page(s) && has_tags(s, {tag::iframe}) && has_loop_before_split_strings(s))
        add_detection(s, 10059, detection::scrambled_script);

    if (level(s, 3) && is_page(s) && has_loop_before_split_strings(s))
        add_evidence(s, 10060, detection::unnamed);

    if (is_page(s) && sequence(s, 300, {122, 132, 124, 123, 123, 1263}) &&
        some_snippet(s, 501, 1999, has_decoder_and_letter_run))
        add_detection(s, 10061, detection::scrambled_script);

    // It is the first 78 of the whole script that must lie near the end, so a 78 further up blocks
    // the rule even if another one stands at the end.
    if (level(s, 3) && has_hit(s, 10015) && one_snippet_page(s) && length_within(s, 3001, 9999) &&
        first_of(s, 1051).at <= 99 && near_end(s, first_of(s, 78), 99))
        add_evidence(s, 10062, detection::unnamed);

    if (level(s, 3) && has_loop_after_long_gap(s) && has_hex_payload(script_text(s)))
        add_evidence(s, 10063, detection::unnamed);

    // The end of the first pair serves twice: the second chain is searched from there, and the
    // distance of at least 501 is measured from there.
    if (const trail start = sequence(s, 50, {1045, 643});
        is_page(s) && apart(start, start.here().then_within(200, {643, 132, 352, 122, 122, 248, 248, 78, 109, 2}), 501))
        add_detection(s, 10064, detection::scrambled_script);
}

// Keyword 1467 must stand in the last 50 bytes, while 1419 may not occur at all. Each of the three
// bytes is counted on its own and needs more than 100 uses, so 300 plus signs do not make up for
// 100 quotes.
bool assembles_many_strings(const scan& s, string_view text) {
    return contains(s, last_bytes(text, 50), 1467) && !contains(s, text, 1419) && count_bytes(text, "=") > 100 &&
           count_bytes(text, "\"") > 100 && count_bytes(text, "+") > 100;
}

// Keywords 1467 and 1419 rule a snippet out here, whereas assembles_many_strings requires the
// first of them; no snippet can pass both tests if 1467 is present. The last three bytes are left
// out of the count of escapes.
bool has_many_hex_escapes(const scan& s, string_view text) {
    return contains_all(s, text, {1887, 1578}) && contains_none(s, text, {1467, 1419}) &&
           count_hex_escapes(without_last(text, 3)) >= 100;
}

bool has_many_percent_signs(const scan& s, string_view text) {
    // The count is the cheaper pass, and most texts fail it.
    return count_bytes(text, "%") > 1000 && contains_any(s, text, {1626, 1666, 1578});
}

void escaped_and_split_strings(const scan& s) {
    // The search for 78 begins at the eighth 643, so a script with fewer than eight of them fails
    // whatever its snippets hold.
    if (is_page(s) && nth_of(s, 8, 643).then(78) && some_snippet(s, 5000, 20000, assembles_many_strings))
        add_detection(s, 10065, detection::scrambled_script);

    if (is_page(s) && script_length(s) > 500 && some_snippet(s, 500, 1000, has_many_hex_escapes))
        add_detection(s, 10076, detection::scrambled_script);

    // This rule and the next start from the same chain of 78, 2 and 128 but cover separate sizes.
    // A script of 10,000 bytes can match only here, where the chain must lie near the end; one of
    // 30,000 only in 10098, where 1045 and 1298 must follow instead. One of 18,000 falls between
    // the two and matches neither.
    if (level(s, 3) && one_snippet_page(s) && length_within(s, 1394, 15323) &&
        near_end(s, sequence(s, 50, {78, 2, 128}), 99) && has_flat(s, {1625}))
        add_evidence(s, 10094, detection::unnamed);

    if (level(s, 3) && one_snippet_page(s) && length_within(s, 21394, 48323) &&
        sequence(s, 50, {78, 2, 128}).then_within(50, {1045, 1298}) && has_flat(s, {1625}))
        add_evidence(s, 10098, detection::unnamed);

    // The three alternative fragments are tested twice on purpose: here for the whole script, and
    // in has_many_percent_signs for the very snippet that holds more than 1000 percent signs.
    if (is_page(s) && script_length(s) > 7000 && has(s, {68}) && count(s, 643) > 50 && count(s, 128) >= 3 &&
        has_flat(s, {1626, 1666, 1578}) && some_snippet(s, 5000, unlimited, has_many_percent_signs))
        add_detection(s, 10096, detection::scrambled_script);
}

// ---- Evidence from counts and sizes ----

bool has_keyword_flood(const scan& s) {
    return has(s, {189, 215, 134}) && count(s, 139) > 500 && count(s, 1263) > 50;
}

// Returns the trail and not a yes or no, so that 10106 and 10107 can each continue from the end of
// the fourth pair with their own keywords.
trail after_four_pairs(const scan& s) {
    return sequence(s, 40, {1045, 1416}).then_times_within(4, 30, {249, 248});
}

// The number of uses demanded grows with the size: 8 at 2500 bytes, 13 at 4000, 21 at 8000. Below
// 2001 bytes and above 9999 the answer is false for any count, so 10108 needs no size test of its
// own.
bool is_frequent_for_size(const scan& s, tree_id id) {
    return (size_within(s, 2001, 2999) && count(s, id) > 7) || (size_within(s, 3000, 5999) && count(s, id) > 12) ||
           (size_within(s, 6000, 9999) && count(s, id) > 20);
}

// The size, the language and the text must all fit one and the same snippet.
bool has_snippet_in_language(const scan& s) {
    return std::ranges::any_of(snippets(s.doc), [&](const script_record& snippet) {
        return within(snippet.text.size(), 601, 999) && contains(s, snippet.language, 1681) &&
               contains(s, snippet.text, 893);
    });
}

// These rules rest on counts and size bands instead of decoder fragments, and so add only
// evidence. The bands of different rules may overlap, and one page can collect several hits.
void counts_and_sizes(const scan& s) {
    if (level(s, 3) && one_snippet_page(s) && script_length(s) >= 20001 && has_keyword_flood(s))
        add_evidence(s, 10102, detection::unnamed);

    if (level(s, 3) && is_script_file(s) && has_keyword_flood(s))
        add_evidence(s, 10103, detection::unnamed);

    if (level(s, 3) && is_page(s) && size_within(s, 10001, 34999) &&
        sequence(s, 330, {1045, 53, 643, 9, 1419, 1298, 353}))
        add_evidence(s, 10104, detection::unnamed);

    if (level(s, 3) && is_page(s) && size_within(s, 9001, 13999) &&
        sequence(s, 270, {1045, 1420, 1420, 1298, 253, 1421, 103, 52, 206}))
        add_evidence(s, 10105, detection::unnamed);

    if (level(s, 3) && is_page(s) && size_within(s, 2001, 9999) &&
        after_four_pairs(s).then_each({1045, 109, 352, 1181}).then_times_within(2, 25, {123, 122}))
        add_evidence(s, 10106, detection::unnamed);

    if (level(s, 3) && is_page(s) && size_within(s, 1001, 9999) &&
        after_four_pairs(s).then_within(60, {1045, 1298, 78}).then_within(90, {1181, 123, 123, 1422}))
        add_evidence(s, 10107, detection::unnamed);

    if (level(s, 3) && is_frequent_for_size(s, 130) && has(s, {206, 684, 284}) && has_flat(s, {1682, 1683}))
        add_evidence(s, 10108, detection::unnamed);

    if (level(s, 2) && is_page(s) && object_size(s) > 800 && node_count(s) >= 3 &&
        has_tags(s, {tag::html, tag::body}) && has(s, {546, 215, 427, 58, 1444}) && has_snippet_in_language(s))
        add_evidence(s, 10120, detection::unnamed);
}

// ---- One snippet, or one script file, that holds a whole set of fragments ----

bool has_fragments_with_variants(const scan& s, string_view text) {
    // Four groups must be met in one snippet: one of the first pair, all five of the fixed
    // fragments, one of the next three, and one of the last pair. Adding an id to an any-group
    // widens the rule, while adding one to the fixed group narrows it.
    return contains_any(s, text, {2248, 2249}) && contains_all(s, text, {1425, 382, 1419, 341, 378}) &&
           contains_any(s, text, {2247, 2246, 2245}) && contains_any(s, text, {1578, 346});
}

// Most rules here work in two stages: a test on the keywords of the whole script, then a set of
// fragments that a single snippet of limited length must hold. For a script file the second stage,
// where there is one, looks at the whole text.
void short_fragment_sets(const scan& s) {
    if (is_page(s) && has(s, {343, 1439, 1053, 124, 1045, 132, 122}) && has_any(s, {1263, 128}) &&
        some_snippet(s, 1500, 20000, has_fragments_with_variants))
        add_detection(s, 10139, detection::scrambled_script);

    if (is_script_file(s) && length_within(s, 301, 699) && sequence(s, 600, {128, 34, 1451, 128, 35}) &&
        has_flat(s, {1890}))
        add_detection(s, 10140, detection::scrambled_script);

    // The two fragment sets differ only in their first member, 1892 or 1990. Change the other six
    // in both places, or the variants drift apart.
    if (is_page(s) && script_length(s) >= 501 && sequence(s, 100, {53, 1452, 1045, 34}) &&
        sequence(s, 150, {128, 35, 353}) &&
        (snippet_holds(s, 500, 1500, {1892, 1893, 45, 1895, 1466, 1894, 1896}) ||
         snippet_holds(s, 500, 1500, {1990, 1893, 45, 1895, 1466, 1894, 1896})))
        add_detection(s, 10142, detection::scrambled_script);

    if (is_page(s) && script_length(s) >= 501 && has(s, {1452, 1045, 1439, 1458, 645, 78, 1457}) &&
        snippet_holds(s, 500, 1500, {1897, 1893, 1419, 1991, 1895, 1466, 1896}))
        add_detection(s, 10146, detection::scrambled_script);

    if (is_page(s) && script_length(s) >= 501 && has(s, {1452, 1045, 109, 63, 92, 128}) &&
        sequence(s, 50, {53, 1452, 1487, 109}) &&
        snippet_holds(s, 500, 1500, {1897, 1893, 1419, 340, 1667, 1668, 1466, 1896}))
        add_detection(s, 10147, detection::scrambled_script);

    if (is_page(s) && script_length(s) >= 501 && has(s, {53, 1452, 1045, 34, 645, 128, 1478, 353}) &&
        sequence(s, 50, {53, 1452, 1487}) &&
        snippet_holds(s, 500, 1500, {1897, 1893, 1419, 45, 1895, 1466, 1994, 1896}))
        add_detection(s, 10150, detection::scrambled_script);

    if (const trail start = sequence(s, 600, {53, 1452, 1045, 128});
        is_script_file(s) && script_length(s) >= 501 &&
        apart(start, start.then_within(200, {34, 1457, 128, 645, 78}), 0, 299))
        add_detection(s, 10151, detection::scrambled_script);

    if (is_page(s) && script_length(s) >= 501 && has(s, {1439, 1436, 716, 1458, 128, 1480, 53, 353}) &&
        snippet_holds(s, 500, 1500, {1897, 1896, 1996, 1995, 1997, 1895, 1991, 1998, 1999}))
        add_detection(s, 10152, detection::scrambled_script);

    // The counterpart of 10152 for script files. Six fragments are common to both rules, but here
    // they may be spread over the whole file.
    if (is_script_file(s) && script_length(s) >= 501 && has(s, {1481, 1480, 1458, 645, 53, 353}) &&
        sequence(s, 20, {1436, 1439}) && sequence(s, 10, {716, 1045}) && sequence(s, 350, {1457, 128}) &&
        has_flat(s, {1996, 1995, 1997, 1991, 1998, 1999, 2000, 2001}))
        add_detection(s, 10153, detection::scrambled_script);

    // No fragment is asked for, so the keywords, their order and the minimum length carry the rule
    // alone.
    if (is_script_file(s) && script_length(s) >= 501 && has(s, {1452, 34, 35, 645, 128}) &&
        sequence(s, 80, {53, 1452, 1045, 34}))
        add_detection(s, 10164, detection::scrambled_script);

    // As in 10142 there are two variants of one set; here they differ in the last member, 2332 or
    // 2333.
    if (is_page(s) && script_length(s) >= 401 && has(s, {1045}) &&
        sequence(s, 150, {122, 263, 122, 263, 248, 248, 124, 1263}) &&
        (snippet_holds(s, 400, 1500, {2334, 378, 380, 382, 41, 2332}) ||
         snippet_holds(s, 400, 1500, {2334, 378, 380, 382, 41, 2333})))
        add_detection(s, 10170, detection::scrambled_script);
}

// The set of 10189 with fragment 384 turned from required into forbidden. One snippet can
// therefore never satisfy both rules; a page gets 10189 and 10190 together only from two different
// snippets.
bool has_fragments_but_one(const scan& s, string_view text) {
    return contains_all(s, text, {2472, 1996, 1995, 1419, 1466, 2471}) && !contains(s, text, 384);
}

void page_fragment_sets(const scan& s) {
    if (!is_page(s))
        return;

    // The length test covers all script of the page, the fragment test one snippet. A page whose
    // only snippet has 1850 bytes is inside the range of 1800 to 2500 but still fails, because the
    // total must reach 1901.
    if (script_length(s) >= 1901 && sequence(s, 2100, {1045, 128, 1484, 1045, 1298, 1436, 1045, 1439, 35, 1045, 645}) &&
        snippet_holds(s, 1800, 2500, {1894, 1895, 1997, 1419, 2331, 2330, 1995, 1578}))
        add_detection(s, 10171, detection::scrambled_script);

    if (script_length(s) >= 1600 && has(s, {770, 1484, 1436, 2, 128, 1439, 1488}) &&
        snippet_holds(s, 1600, 2500, {2472, 1996, 1995, 1419, 1466, 384, 2471}))
        add_detection(s, 10189, detection::scrambled_script);

    if (script_length(s) >= 1600 && has(s, {770, 1484, 1436, 2, 128, 1439, 1488, 1509}) &&
        some_snippet(s, 1600, 2500, has_fragments_but_one))
        add_detection(s, 10190, detection::scrambled_script);

    if (script_length(s) >= 1600 && has(s, {1045, 837, 1436, 128, 1439, 1510, 126}) &&
        snippet_holds(s, 1600, 2500, {1996, 1995, 1419, 2481, 1466, 2482, 381}))
        add_detection(s, 10191, detection::scrambled_script);

    if (script_length(s) >= 1000 && has(s, {53, 353, 1454, 1477, 128, 1045}) &&
        sequence(s, 1500, {128, 128, 128, 128, 128, 128, 128, 128}) &&
        snippet_holds(s, 1000, 1500, {1897, 1666, 1419, 1466, 1578}))
        add_detection(s, 10192, detection::scrambled_script);

    // Close to 10192, with 1436 for 1454, 1995 for 1666, and a snippet range moved up by 250
    // bytes. A snippet of 1300 bytes fits the length range of either rule.
    if (script_length(s) >= 1000 && has(s, {53, 353, 1436, 1477, 128, 1045}) &&
        sequence(s, 1500, {128, 128, 128, 128, 128, 128, 128, 128}) &&
        snippet_holds(s, 1250, 1750, {1897, 1995, 1419, 1466, 1578}))
        add_detection(s, 10193, detection::scrambled_script);

    // No keywords are tested, so the four fragments and the narrow range of 200 to 300 bytes are
    // all that limits this rule.
    if (script_length(s) >= 200 && snippet_holds(s, 200, 300, {2497, 2499, 2500, 2491}))
        add_detection(s, 10194, detection::scrambled_script);
}

// ---- Loaders of applets ----

bool is_small_applet_page(const scan& s) {
    return is_page(s) && node_count(s) <= 19 && has_tags(s, {tag::applet, tag::body});
}

void applet_loaders(const scan& s) {
    if (is_small_applet_page(s) && object_size(s) <= 15000 &&
        sequence(s, 120, {1045, 1298, 128, 124}).then_within(140, {1263, 1053, 1516, 124, 1053, 92}) &&
        snippet_holds(s, 1000, 2500, {382, 1425, 1668, 2537, 380, 1467}))
        add_detection(s, 10196, detection::intruder);

    // Unlike 10196 it asks for no fragments; the single snippet and the longer keyword chain make
    // up for that.
    if (is_small_applet_page(s) && object_size(s) <= 15000 && one_snippet(s) &&
        sequences(s, 2, 30, {643, 68})
            .then_within(100, {132, 1053, 1516, 92, 122})
            .then_within(100, {123, 123, 1053, 1516, 92})
            .then_within(120, {1045, 1298, 128, 128, 124}))
        add_detection(s, 10197, detection::intruder);

    // A script file is not tested for an applet tag, so the size band and the keyword chain stand
    // in for the page shape that the other rules here demand.
    if (is_script_file(s) && size_within(s, 5000, 15000) &&
        sequences(s, 2, 30, {643, 68})
            .then_within(130, {132, 122, 132, 122, 123, 123})
            .then_within(140, {1045, 1298, 128, 128, 128, 124, 128}))
        add_detection(s, 10198, detection::intruder);

    // The limits put the bulk of the page outside the script: at least 5000 bytes in total, but at
    // most 350 of script, with a textarea and a param tag. Rule 10200 is the reverse case, where
    // the script itself has more than 10,000 bytes.
    if (is_small_applet_page(s) && size_within(s, 5000, 15000) && script_length(s) <= 350 &&
        has_tags(s, {tag::textarea, tag::param}) && one_snippet(s) &&
        sequence(s, 140, {1516, 1326, 132, 122, 248}).then_within(140, {128, 124, 128, 124, 78}))
        add_detection(s, 10199, detection::intruder);

    if (is_small_applet_page(s) && size_within(s, 10001, 19999) && script_length(s) > 10000 &&
        has_tags(s, {tag::param}) && one_snippet(s) &&
        sequence(s, 140, {1045, 1298, 128, 128, 128, 124, 128}).then_within(150, {1053, 1516, 1516, 124, 1053, 92}))
        add_detection(s, 10200, detection::intruder);
}

} // namespace

// Expects the final script text and the markers of script_e_pre_rules. None of the markers tested
// in these groups is added by one of them, so no group waits for a hit from another. Evidence is
// added only at level 2 or above, while most detections need no more than the level 0 tested here.
// A new rule that tests a hit from this set would make the order of the calls matter.
void script_e_crypt_rules(const scan& s) {
    if (!level(s, 0) || !present(script_text(s)))
        return;
    marked_decoders(s);
    injected_snippets(s);
    punctuation_and_numeric_data(s);
    intruding_loops(s);
    wrapped_loops(s);
    script_files_with_data(s);
    loops_with_long_data(s);
    escaped_and_split_strings(s);
    counts_and_sizes(s);
    short_fragment_sets(s);
    page_fragment_sets(s);
    applet_loaders(s);
}

} // namespace talmiron

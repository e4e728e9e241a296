// Patterns that several rules of the scrambled-script, exploit-kit and PDF chain sets build on. Each is found once and
// noted as a marker; a host that switches a marker off silences all the rules that need it.
#include "script/terms/terms.h"
#include "script_rules/rule_sets.h"

namespace talmiron {
namespace {

// Some occurrence of `id` has its nearest `follower` at that distance.
bool is_followed_at(const scan& s, tree_id id, tree_id follower, std::size_t low, std::size_t high) {
    const std::span followers = strs_occurrences(s.doc.script_keyword_hits, follower);
    auto nearest = followers.begin();
    // `nearest` is not reset for each occurrence, which relies on both lists being in ascending
    // order. With `id` at 100 and followers at 90 and 150, 90 is passed over and the distance is
    // 50, within the 26 to 79 asked for below.
    for (const std::uint32_t at : strs_occurrences(s.doc.script_keyword_hits, id)) {
        nearest = std::find_if(nearest, followers.end(), [&](std::uint32_t later) { return later >= at; });
        if (nearest != followers.end() && within(*nearest - at, low, high))
            return true;
    }
    return false;
}

void keyword_orders_and_sets(const scan& s) {
    if (in_order(s, {1045, 122, 1051, 771, 132, 221, 123, 253}) && is_followed_at(s, 1051, 771, 26, 79))
        add_marker(s, 10010);

    // Each window bounds only the keywords inside its own step, not the gap to the step before.
    // The last step needs a second 132, since the search has moved past the first.
    if (nth_of(s, 6, 643)
            .then_within(100, {1045, 1298})
            .then_within(1000, {1045, 122, 1051, 771})
            .then(132)
            .then_within(50, {132, 78}))
        add_marker(s, 10068);

    if (count(s, 643) >= 6 && has(s, {1045, 78, 122, 68, 253, 1298, 132, 771}) && has_flat(s, {1627, 1626, 1628}))
        add_marker(s, 10088);

    if (count(s, 1013) >= 31 && count(s, 78) >= 4 && has(s, {1045, 122, 1051, 1267}))
        add_marker(s, 10090);

    if (has(s, {1045, 1437, 1052, 53, 353, 2, 132}) && has_flat(s, {2326, 2327, 2328, 2329}))
        add_marker(s, 10011);

    if (in_order(s, {68, 132, 109, 124, 1055}))
        add_marker(s, 10012);

    if (has(s, {1051}) && sequence(s, 100, {132, 292, 139, 142, 141}))
        add_marker(s, 10013);
}

void long_chains(const scan& s) {
    // Distances count from the 1051 that ends `start`. The closing 78 must start at least 1001
    // bytes after it, and the four keywords span at most 700, so their 132 starts at least 301
    // bytes after it.
    if (const trail start = sequence(s, 100, {643, 1051});
        apart(start, start.here().then_within(700, {132, 122, 124, 78}), 1001))
        add_marker(s, 10015);

    if (in_order(s, {1045, 109, 423, 78, 63, 124}))
        add_marker(s, 10016);

    // Without a 464, `start.at` is not_found and may pass the comparison; it is apart that turns
    // the false trail down.
    if (const trail start = first_of(s, 464);
        start.at >= 1001 &&
        apart(start, start.then_each({263, 122, 249, 248, 249, 248, 249, 248, 249, 248, 124, 124, 124, 78}), 401, 599))
        add_marker(s, 10022);

    // The five further 643s are looked for after the 1045, so six are needed in all.
    if (const trail start = sequence(s, 100, {643, 464, 1045});
        apart(start, start.then_times(5, 643).then_each({249, 248, 249, 248, 1181, 1181, 1181, 122, 109}), 0, 999))
        add_marker(s, 10054);

    if (in_order(s, {1045, 352, 128, 1054, 123, 1053, 124, 1054}))
        add_marker(s, 10031);

    // here() steps back to the start of the 68, so the long sequence is looked for from that
    // position on.
    if (sequence(s, 100, {643, 643, 643, 68})
            .here()
            .then_within(850, {1045, 132, 132, 123, 68, 1045, 132, 122, 1181, 78}) &&
        has_flat(s, {1536, 1537, 1538, 1539}))
        add_marker(s, 10033);
}

bool has_meta_directive(const scan& s, flat_id name, flat_id content) {
    // Both texts must stand in the same meta tag; a name in one and the content in another do not
    // match.
    return some_opening_tag(s, tag::meta, [&](const html_object& meta) {
        return contains(s, attribute_text(meta, attribute::http_equiv), name) &&
               contains(s, attribute_text(meta, attribute::content), content);
    });
}

void larger_objects(const scan& s) {
    if (object_size(s) > 1000 && has(s, {643, 78, 1045, 53, 353, 103, 1051, 344, 1434, 1435}))
        add_marker(s, 10038);

    if (is_page(s) && object_size(s) > 1000 && has_meta_directive(s, 40, 1701))
        add_marker(s, 10114);
}

} // namespace

void script_e_pre_rules(const scan& s) {
    if (!level(s, 0) || snippet_count(s) == 0)
        return;
    keyword_orders_and_sets(s);
    long_chains(s);
    larger_objects(s);
}

} // namespace talmiron

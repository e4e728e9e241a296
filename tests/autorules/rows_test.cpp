// The evaluator over all rows of the synthetic data, in which none is open.
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <random>

#include "autorules/autorules.h"
#include "engine/hits/hit_list.h"
#include "tests/support/fixtures.h"

namespace talmiron::test {
namespace {

// The statistics array must keep the order of the predicates from here on, because histogram_for
// pairs statistic i with the row's predicate first_statistic + i.
constexpr std::size_t first_statistic = index_of(predicate::stat_has_many_calcs);
constexpr std::array statistics = {
    stat_has_many_calcs,       stat_has_very_few_spaces,        stat_has_many_numbers,  stat_has_a_prominent_number,
    stat_has_a_prominent_calc, stat_has_many_punctuation_marks, stat_has_instable_chars};

// A histogram for each combination of statistics that can hold together, with one bit for each.
const std::map<unsigned, byte_histogram>& histograms() {
    // Built once, on first use. The fixed seed gives the same histograms on each run, so a row
    // that finds a match today does not lose it by chance tomorrow.
    static const auto found = [] {
        std::map<unsigned, byte_histogram> by_statistics;
        std::mt19937 chance(1);
        for (int round = 0; round < 20000; ++round) {
            byte_histogram counts{};
            // Each of these eight bytes gets none, a few, many or very many occurrences, which
            // gives 65536 possible mixtures, of which 20000 draws are a sample. The fixed count
            // for the letter e below keeps the histogram from being empty.
            for (const char c : string_view(" 01(+!ax"))
                counts[byte_value(c)] = std::array{0U, 3U, 700U, 5000U}[chance() % 4];
            counts['e'] = 100;
            unsigned bits = 0;
            for (std::size_t i = 0; i < statistics.size(); ++i)
                bits |= static_cast<unsigned>(statistics[i](counts)) << i;
            // The first histogram found for a combination stays; later ones with the same bits are
            // dropped.
            by_statistics.try_emplace(bits, counts);
        }
        return by_statistics;
    }();
    return found;
}

// All that a row can see of a document. These start out as the least that meets the row.
struct facts {
    // Chooses values at the lower edge of the row's ranges, so that a test can then change one
    // fact and see whether the row notices.
    explicit facts(const automatic_rule& row);

    bool& operator[](predicate which) { return predicates[index_of(which)]; }
    bool operator[](predicate which) const { return predicates[index_of(which)]; }

    int level;
    std::uint64_t size;
    std::uint32_t objects, tally_a, tally_b, control_chars;
    std::optional<std::uint32_t> anomalies; // in place of the histogram's
    std::array<bool, predicate_count> predicates{};
    byte_histogram histogram{};
    std::set<std::int32_t> tags, attributes;
    std::map<tree_id, std::uint32_t> keywords;
    std::string script_text, script_source;
};

// Returns the first histogram whose anomaly count the row admits and whose statistics contradict
// none of its requirements. If there is none, the test is marked as failed and an empty histogram
// goes back, so the caller still runs on.
byte_histogram histogram_for(const automatic_rule& row) {
    for (const auto& [bits, counts] : histograms()) {
        bool fits = row.anomaly_count.admits(statistical_anomalies(counts));
        // A statistic that holds rules out just a row that wants it false, and one that does not
        // hold just a row that wants it true. A row that states neither accepts both.
        for (std::size_t i = 0; i < statistics.size(); ++i)
            fits &= row.predicates[first_statistic + i] !=
                    ((bits >> i & 1) ? predicate_requirement::is_false : predicate_requirement::is_true);
        if (fits)
            return counts;
    }
    ADD_FAILURE() << "no histogram suits the row";
    return {};
}

facts::facts(const automatic_rule& row)
    : level(std::max<int>(row.min_level, stand_in::lowest_level)), size(row.object_size.min),
      objects(row.object_count.min), tally_a(row.keyword_tally_a.min), tally_b(row.keyword_tally_b.min),
      control_chars(row.control_chars == control_char_test::non_zero), histogram(histogram_for(row)),
      tags(row.tags_present.begin(), row.tags_present.end()),
      attributes(row.attributes_present.begin(), row.attributes_present.end()) {
    // Stops before the statistics, whose entries stay false here because the histogram answers for
    // them.
    for (std::size_t i = 0; i < first_statistic; ++i)
        predicates[i] = row.predicates[i] == predicate_requirement::is_true;
    for (const tree_id id : row.keywords_present)
        keywords[id] = 1;
    // A keyword may be listed both as present and with a count, so the larger demand wins: present
    // with a minimum of 0 gives 1, with a minimum of 3 gives 3. A keyword not yet in the map
    // starts from 0.
    for (const auto& [id, count] : row.keyword_counts)
        keywords[id] = std::max<std::uint32_t>(keywords[id], count.min);
    // Of the extra clauses, this is the one kind that needs something added to the page. If a row
    // had several, the last would decide the source.
    for (const extra_clause& clause : row.extra_clauses)
        if (clause.kind == clause_kind::attribute_contains_flat)
            script_source = flat({clause.keyword});
}

// Writes the smallest page that makes the position and escape predicates come out as wanted. It is
// empty when neither a script tag nor any predicate is asked for; the other facts are written into
// the tree afterwards by staged_page.
std::string markup(const facts& wanted) {
    if (!wanted.tags.contains(stored(tag::script)) && std::ranges::count(wanted.predicates, true) == 0)
        return {};
    std::string html = wanted[predicate::has_script_tag_after_closing_html] ? "</html>" : "";
    html += wanted.script_source.empty() ? "<script>" : "<script src=\"" + wanted.script_source + "\">";
    // Writes 31 escapes, one more than the thirty that has_many_backslash_x still lets pass.
    for (int i = 0; wanted[predicate::has_many_backslash_x] && i < 31; ++i)
        html += "\\x";
    // The head tag follows the script, and the closing html tag above comes before it, because
    // those two predicates are about order.
    return html + wanted.script_text + "</script>" + (wanted[predicate::has_script_tag_before_head] ? "<head>" : "");
}

stand_in::options options_for(const facts& wanted) {
    // The size is claimed and not produced, so a row that wants a huge object needs no huge page.
    stand_in::options options{.level = wanted.level, .claimed_size = wanted.size};
    if (wanted[predicate::was_in_swf])
        options.origin = stand_in::swf_container();
    // Comes second, so the PDF container replaces the SWF one when both are wanted.
    if (wanted[predicate::was_in_pdf])
        options.origin = stand_in::pdf_container();
    return options;
}

// A small page that is made to report the given facts.
struct staged_page : page {
    // Parses a real page first and then overwrites what the parser counted. The facts are taken by
    // value because the keyword count below is changed, and the caller may go on altering its own
    // copy without touching this page.
    explicit staged_page(facts wanted) : page(markup(wanted), options_for(wanted)) {
        doc.node_count = wanted.objects;
        doc.keyword_tally_a = wanted.tally_a;
        doc.keyword_tally_b = wanted.tally_b;
        doc.control_char_count = wanted.control_chars;
        doc.char_histogram = wanted.histogram;
        doc.anomaly_count = wanted.anomalies;
        // Fills just the list heads that are still empty, so objects that the parser really found
        // stay in place. One lone object can head several lists, since the rows need to know no
        // more than that a tag is there.
        for (const std::int32_t id : wanted.tags)
            if (html_object*& first = doc.tag_lists.at(static_cast<std::size_t>(id)); !first)
                first = &lone_object;
        // Clears what the parser counted, such as the src of the script tag, so that just the
        // wanted attributes are present.
        doc.attribute_counts = {};
        for (const std::int32_t id : wanted.attributes)
            doc.attribute_counts.at(static_cast<std::size_t>(id)) = 1;

        // The is_ps predicate is staged through the count of this keyword, which overrides any
        // count that the row itself asked for.
        wanted.keywords[1336] = wanted[predicate::is_ps] ? 21 : 0;
        // Each count goes one place beyond its id, and the running sum then turns counts into
        // bounds: the hits of a keyword lie from first[id] up to first[id + 1]. With keyword 2
        // found once and keyword 5 three times, first becomes 0 0 0 1 1 1 4, so keyword 5 owns
        // places 1 to 3.
        for (const auto& [id, count] : wanted.keywords)
            found.first.at(id + 1U) = count;
        std::partial_sum(found.first.begin(), found.first.end(), found.first.begin());
        // Must come after the running sum, whose last value is the total, and before the pointer
        // is taken, because resizing can move the storage.
        positions.resize(found.first.back());
        found.positions = positions.data();
        found.tree = engine().keywords.keyword_tree;
        // The tree now points into this object, as do the tag lists, so it must outlive each use
        // of the tree and must not be copied.
        doc.script_keyword_hits = &found;
    }

    html_object lone_object{};
    strs_found found{};
    std::vector<std::uint32_t> positions;
};

// Stages a new page and starts with empty answers, so nothing worked out for one case carries over
// to the next.
bool holds(const automatic_rule& row, const facts& wanted) {
    const staged_page staged(wanted);
    predicate_answers answers{};
    return autorule_matches(row, staged.s, answers);
}

// Number 0 is the first flag row.
const automatic_rule& rule(std::uint16_t id) {
    // The result is dereferenced unchecked, so the id must be in the table.
    return *std::ranges::find(automatic_rule_table, id, &automatic_rule::rule_id);
}

TEST(automatic_rows, each_row_acts_on_a_document_that_meets_it_unless_it_is_open) {
    for (const automatic_rule& row : automatic_rule_table) {
        SCOPED_TRACE(row.rule_id);
        const facts wanted(row);
        const staged_page staged(wanted);
        autorules(staged.s);
        const auto all = hits(staged.doc);
        const auto hit = std::ranges::find(all, 20000U + row.rule_id, &html_hit::hit_id);
        // A flag row leaves its mark in the tree's flags and reports no hit, while the others
        // report 20000 plus their number.
        if (row.action == rule_action::set_flag) {
            EXPECT_EQ(staged.doc.heuristic_flags[18], 0x100U);
            EXPECT_EQ(hit, all.end());
        } else if (row.rule_id == 790) {
            EXPECT_EQ(hit, all.end()) << "it wants one keyword both present and absent";
        } else {
            ASSERT_NE(hit, all.end());
            EXPECT_EQ((*hit).detection_class, detection::shape_match);
            EXPECT_EQ((*hit).points, 100);
            // A row counts as a detection here if it acts at the lowest level; at a higher one its
            // hit is recorded without being one.
            EXPECT_EQ((*hit).is_detection, wanted.level == stand_in::lowest_level);
        }

        // The same facts that met the row must fail once it is marked open, which shows that the
        // mark alone is enough.
        automatic_rule open = row;
        open.is_open = true;
        EXPECT_FALSE(holds(open, wanted));
    }
}

TEST(automatic_rows, every_column_decides) {
    // Each case starts from facts that meet the row and changes one column, mostly to either side
    // of a bound: row 32 admits a size of 39054 but not 39055. The cases that add 1 << 32 to a
    // size or 1 << 16 to a count would pass if the value were cut down to fewer bits before it is
    // compared.
    const struct {
        std::uint16_t rule_id;
        bool holds;
        void (*change)(facts&);
    } cases[] = {
        {32, false, [](facts& f) { f.level = 1; }},
        {123, false, [](facts& f) { f.level = 2; }},
        {123, true, [](facts& f) { f.level = 4; }},
        {32, false, [](facts& f) { f.size = 38298; }},
        {32, true, [](facts& f) { f.size = 39054; }},
        {32, false, [](facts& f) { f.size = 39055; }},
        {32, false, [](facts& f) { f.size += 1ULL << 32; }},
        {0, true, [](facts& f) { f.size = 1ULL << 40, f.objects = f.tally_a = f.tally_b = f.control_chars = 99999; }},
        {32, false, [](facts& f) { f.objects = 5; }},
        {32, true, [](facts& f) { f.objects = 418, f.tally_a = 5, f.tally_b = 4, f.anomalies = 4; }},
        {32, false, [](facts& f) { f.objects = 419; }},
        {32, false, [](facts& f) { f.tally_a = 3; }},
        {32, false, [](facts& f) { f.tally_b = 5; }},
        {32, false, [](facts& f) { f.anomalies = 5; }},
        {475, false, [](facts& f) { f.anomalies = 0; }},
        {159, false, [](facts& f) { f.anomalies = 4; }},
        {32, false, [](facts& f) { f.control_chars = 0; }},
        {30, false, [](facts& f) { f.control_chars = 1; }},
        {32, false, [](facts& f) { f.tags.erase(stored(tag::iframe)); }},
        {32, false, [](facts& f) { f.tags.insert(stored(tag::html)); }},
        {32, true, [](facts& f) { f.tags.insert(stored(tag::a)); }},
        {32, false, [](facts& f) { f.attributes.clear(); }},
        {32, false, [](facts& f) { f.attributes.insert(stored(attribute::height)); }},
        {32, false, [](facts& f) { f.keywords[1298] = 0; }},
        {32, false, [](facts& f) { f.keywords[266] = 1; }},
        {32, false, [](facts& f) { f.keywords[132] = 1; }},
        {32, true, [](facts& f) { f.keywords[132] = 6; }},
        {32, false, [](facts& f) { f.keywords[132] = 7; }},
        {32, false, [](facts& f) { f.keywords[132] += 1U << 16; }},
        {32, false, [](facts& f) { f[predicate::was_in_swf] = true; }},
        {422, false, [](facts& f) { f[predicate::is_ps] = false; }},
        {41, true, [](facts& f) { f.predicates.fill(true); }},
        {75, false, [](facts& f) { f.tags.insert(stored(tag::span)); }},
        {812, false, [](facts& f) { f.keywords[1469] = 1; }},
        {1030, false, [](facts& f) { f.keywords[993] = 1; }},
        {123, false, [](facts& f) { f.script_text = flat({1878}); }},
        {901, false, [](facts& f) { f.script_source = "other.js"; }},
    };
    for (const auto& c : cases) {
        facts changed(rule(c.rule_id));
        c.change(changed);
        EXPECT_EQ(holds(rule(c.rule_id), changed), c.holds) << "case " << &c - cases;
    }
}

// A host can count its calls. The keyword counts come after the predicates.
TEST(automatic_rows, each_row_asks_about_the_origin_anew) {
    // One match of row 32 asks about the origin twice. Passing the same answers again still brings
    // the total to 4, so the origin is not among what they remember.
    facts wanted(rule(32));
    const staged_page staged(wanted);
    predicate_answers answers{};
    EXPECT_TRUE(autorule_matches(rule(32), staged.s, answers));
    EXPECT_TRUE(autorule_matches(rule(32), staged.s, answers));
    EXPECT_EQ(staged.session.seen.count(stand_in::query::get_container), 4U);

    // Seven is one more than row 32 admits for this keyword. The two questions were still asked,
    // which shows that the count was looked at after them.
    wanted.keywords[132] = 7;
    const staged_page too_many(wanted);
    predicate_answers fresh{};
    EXPECT_FALSE(autorule_matches(rule(32), too_many.s, fresh));
    EXPECT_EQ(too_many.session.seen.count(stand_in::query::get_container), 2U);
}

// An absence beyond a row's stored lists is the last member of its list, so a row that fails on one has not yet asked
// about the origin, just as one that fails on a stored absence has not.
TEST(automatic_rows, an_absence_beyond_the_stored_lists_is_tested_with_them) {
    const struct {
        std::uint16_t rule_id;
        void (*change)(facts&);
    } cases[] = {
        {75, [](facts& f) { f.tags.insert(stored(tag::body)); }},
        {75, [](facts& f) { f.tags.insert(stored(tag::span)); }},
        {75, [](facts& f) { f.tags.insert(stored(tag::form)); }},
        {790, [](facts&) {}}, // the keyword is one of its present ones
        {812, [](facts& f) { f.keywords[216] = 1; }},
        {812, [](facts& f) { f.keywords[1469] = 1; }},
        {1030, [](facts& f) { f.keywords[216] = 1; }},
        {1030, [](facts& f) { f.keywords[993] = 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        const automatic_rule& row = rule(c.rule_id);
        facts wanted(row);
        const staged_page met(wanted);
        predicate_answers answers{};
        // Row 790 can never be met, so it asks nothing even before a change. For the others this
        // first half proves that the two questions do come when the lists hold, without which the
        // zero below would say little.
        EXPECT_EQ(autorule_matches(row, met.s, answers), c.rule_id != 790);
        EXPECT_EQ(met.session.seen.count(stand_in::query::get_container), c.rule_id != 790 ? 2U : 0U);

        c.change(wanted);
        const staged_page failed(wanted);
        predicate_answers fresh{};
        EXPECT_FALSE(autorule_matches(row, failed.s, fresh));
        EXPECT_EQ(failed.session.seen.count(stand_in::query::get_container), 0U);
    }
}

TEST(automatic_rows, a_predicate_is_worked_out_only_when_needed_and_only_once) {
    // The page suits row 422 and not row 32. Row 32 has to fail before any predicate is worked
    // out, so the answers stay as they were.
    const staged_page staged{facts(rule(422))};
    predicate_answers answers{};
    EXPECT_FALSE(autorule_matches(rule(32), staged.s, answers));
    EXPECT_EQ(answers, predicate_answers{});

    EXPECT_TRUE(autorule_matches(rule(422), staged.s, answers));
    // Changes the histogram behind the evaluator's back. The row still holds because the second
    // call takes the statistics from the stored answers.
    staged.doc.char_histogram['0'] = 1000000;
    EXPECT_TRUE(autorule_matches(rule(422), staged.s, answers));
}

} // namespace
} // namespace talmiron::test

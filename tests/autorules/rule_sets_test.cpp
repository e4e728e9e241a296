// The five sets on a real document, and the tables that the built modules export.
#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#include "autorules/autorules.h"
#include "script/script_analysis.h"
#include "tests/support/fixtures.h"

namespace talmiron::test {
namespace {

using numbers = std::vector<std::uint32_t>;

// tests/support/complete_rules.py fills in some open rows of each set to suit this script. With a few stray letters,
// which make one statistic hold, it meets other rows than without.
std::string sample(const std::string& stray_letters) {
    std::string text = kw({643, 1266, 132, 344, 1045, 9, 13, 15}) + stray_letters;
    while (text.size() < 7000)
        text += " entice four tenants";
    return text;
}

numbers rules_among(const numbers& hit_ids) {
    numbers rules;
    for (const std::uint32_t id : hit_ids)
        if (id >= 20000)
            rules.push_back(id - 20000);
    return rules;
}

numbers rules_that_fire(std::string text, stand_in::options options) {
    const page script = script_file(std::move(text), std::move(options));
    analyze_scripts(script.s);
    autorules(script.s);
    return rules_among(script.hit_ids());
}

TEST(rule_sets, rows_whose_values_are_supplied_fire_in_table_order) {
    EXPECT_EQ(rules_that_fire(sample("www"), {.level = 3}), (numbers{36, 38, 529, 173, 434, 697, 887, 582, 674, 1018}));
    EXPECT_EQ(rules_that_fire(sample(""), {.level = 3}),
              (numbers{448, 529, 173, 434, 697, 887, 682, 582, 674, 912, 1018, 951}));
    EXPECT_EQ(rules_that_fire(sample(""), {.level = 2, .disabled = {20173}}), (numbers{448, 434, 912}));
    EXPECT_EQ(rules_that_fire(sample(""), {.level = -1}), (numbers{448, 912}));
}

// The host is asked about every row that holds. The sample meets all that the shipped data knows of those rows.
TEST(rule_sets, the_same_rows_never_hold_while_they_are_open) {
    const stand_in::scanner shipped(SHIPPED_MODULE);
    const stand_in::options options{.name = "sample.js", .level = 3};
    for (const std::string& text : {sample("www"), sample("")}) {
        EXPECT_NE(rules_among(scanner().scan(text, options).asked), numbers{});
        EXPECT_EQ(rules_among(shipped.scan(text, options).asked), numbers{});
    }
}

// A script of the kind that row 812 looks for, at its level. The row asks about the origin only once its lists hold.
std::size_t origin_questions(const std::string& more) {
    std::string text = kw({767, 132, 344, 913, 184, 751, 1352, 142, 206, 1365, 132, 132, 132, 132, 132}) + more;
    while (text.size() < 21000)
        text += " entice four tenants";
    return scanner().scan(text, {.name = "sample.js", .level = 3}).count(stand_in::query::get_container);
}

TEST(rule_sets, a_row_asks_nothing_of_the_host_once_an_absent_keyword_is_found) {
    const std::size_t met = origin_questions("");
    EXPECT_EQ(origin_questions(kw({216})), met - 2) << "a stored absence";
    EXPECT_EQ(origin_questions(kw({1469})), met - 2) << "one beyond the stored list";
}

TEST(rule_sets, sizes) {
    std::vector<std::size_t> sizes;
    for (const auto rows : automatic_rule_sets)
        sizes.push_back(rows.size());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{9, 186, 155, 129, 44}));
}

using table = std::vector<std::int32_t>;

// As many ids as the symbol is large; none when there is no such symbol.
table exported(const stand_in::module_file& file, const std::string& name) {
    const auto* ids = static_cast<const std::int32_t*>(file.symbol(name.c_str()));
    Dl_info place{};
    void* entry = nullptr;
    if (!ids || !dladdr1(ids, &place, &entry, RTLD_DL_SYMENT) || !entry)
        return {};
    const auto size = static_cast<const ElfW(Sym)*>(entry)->st_size;
    EXPECT_EQ(size % sizeof *ids, 0U) << name;
    return {ids, ids + size / sizeof *ids};
}

TEST(exported_tables, each_symbol_is_exactly_its_list_and_the_end) {
    const stand_in::module_file complete(SYNTHETIC_MODULE);
    const stand_in::module_file shipped(SHIPPED_MODULE);
    std::size_t tables = 0;
    for (const automatic_rule& row : automatic_rule_table) {
        for (const auto& [suffix, ids] : {std::pair{"_has_tags", row.tags_present},
                                          {"_has_not_tags", row.tags_absent},
                                          {"_has_atts", row.attributes_present},
                                          {"_has_not_atts", row.attributes_absent}}) {
            const std::string name = "r_" + std::to_string(row.rule_id) + suffix;
            const table known = exported(shipped, name);
            if (row.rule_id <= 30) {
                EXPECT_EQ(known, table{}) << name;
                continue;
            }
            table whole(ids.begin(), ids.end());
            whole.push_back(-1);
            EXPECT_EQ(exported(complete, name), whole) << name;
            ASSERT_FALSE(known.empty()) << name;
            EXPECT_EQ(std::ranges::find(known, -1), known.end() - 1) << name;
            ++tables;
        }
    }
    EXPECT_EQ(tables, 2060U);

    EXPECT_EQ(exported(shipped, "r_32_has_tags"), (table{46, 48, -1}));
    EXPECT_EQ(exported(shipped, "r_41_has_atts"), table{-1});
    // Of an open row, what is known; and of no row its extra clauses.
    EXPECT_EQ(exported(shipped, "r_40_has_atts"), (table{42, 6, -1}));
    EXPECT_EQ(exported(shipped, "r_75_has_not_tags"),
              (table{28, 13, 12, 69, 11, 10, 39, 14, 48, 33, 54, 42, 34, 2, 18, 9, -1}));
}

} // namespace
} // namespace talmiron::test

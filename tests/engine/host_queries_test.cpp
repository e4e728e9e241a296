/*
 * Checks what the engine learns by asking its host: the kind of container a script came from, the
 * file name, the container size and whether an id is locked. Each test builds a workspace from
 * stand_in options, which can make the host describe things oddly or withhold an offer, and then
 * puts the question to w.host. The session inside the workspace logs the queries, so their order
 * can be checked as well as the answers.
 */
#include <gtest/gtest.h>

#include "engine/host/queries.h"
#include "tests/support/fixtures.h"

namespace talmiron::test {
namespace {

using stand_in::container;
using stand_in::offer;

std::string origins(stand_in::options options) {
    const workspace w(std::move(options));
    // Joining the three answers also shows a double claim: a container taken for two kinds would
    // give "pdfswf", which matches no case.
    return std::string(was_in_pdf(w.host) ? "pdf" : "") + (was_in_swf(w.host) ? "swf" : "") +
           (was_in_chm(w.host) ? "chm" : "");
}

TEST(host_queries, tell_the_origin_only_from_an_exact_description) {
    // A describe_result other than zero voids the PDF and SWF answers but not the chm one, which
    // stands with a result of 5 and falls only when the kind differs or the container does not
    // describe itself.
    const std::pair<container, std::string> cases[] = {
        {stand_in::pdf_container(), "pdf"},
        {{.type = "PDF", .name_prefix = "pdf_js"}, ""},
        {{.type = "PDF", .name_prefix = "PDF_JS_"}, ""},
        {{.type = "PDF", .name_prefix = "pdf_js_", .describe_result = 1}, ""},
        {{.type = "SWF"}, "swf"},
        {{.type = "SWC"}, "swf"},
        {{.type = "swf"}, ""},
        {{.type = "SWFX"}, ""},
        {{.type = "SWF", .describe_result = -1}, ""},
        {{.family = 1, .kind = 30, .describe_result = 5}, "chm"},
        {{.family = 1, .kind = 31}, ""},
        {{.family = 1, .kind = 30, .describes_itself = false}, ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(origins({.origin = cases[i].first}), cases[i].second) << i;
    EXPECT_EQ(origins({}), "");
    for (const offer missing : {offer::object_interface, offer::names, offer::object_name})
        EXPECT_EQ(origins({.origin = stand_in::pdf_container(), .withheld = {missing}}), "");
}

TEST(host_queries, ask_for_the_name_of_a_pdf_script_before_the_type_of_its_container) {
    using enum stand_in::query;
    const auto calls = [](stand_in::options options) {
        const workspace w(std::move(options));
        // The answer is dropped, because only the log of queries matters here.
        was_in_pdf(w.host);
        std::vector<stand_in::query> kinds;
        for (const stand_in::asked_query& asked : w.session.seen.queries)
            kinds.push_back(asked.kind);
        return kinds;
    };
    using kinds = std::vector<stand_in::query>;
    EXPECT_EQ(calls({.origin = stand_in::pdf_container()}), (kinds{get_container, get_names, describe_container}));
    EXPECT_EQ(calls({.origin = stand_in::swf_container()}), (kinds{get_container, get_names, describe_container}));
    EXPECT_EQ(calls({.origin = stand_in::pdf_container(), .withheld = {offer::names}}),
              (kinds{get_container, get_names}));
    EXPECT_EQ(calls({}), kinds{get_container});
}

TEST(host_queries, strip_the_hosts_prefix_from_the_file_name) {
    const std::pair<const char*, const char*> cases[] = {
        {R"(FIL\\\.\a.htm)", "a.htm"}, {R"(FIL\a.htm)", "a.htm"}, {R"(FIL\\a)", R"(\a)"}, {"FILE", "FILE"}, {"", ""}};
    for (const auto& [name, base] : cases) {
        const workspace w({.file_name = name});
        EXPECT_STREQ(return_base_filename(w.host), base);
    }
    for (const offer missing : {offer::object_interface, offer::root, offer::file, offer::names, offer::file_name})
        EXPECT_EQ(return_base_filename(workspace({.withheld = {missing}}).host), nullptr);
}

TEST(host_queries, answer_nothing_without_the_object_information) {
    // The size needs 33 bits, so an answer cut to 32 would show as 0x23456789.
    stand_in::options options{.origin = container{.size = 0x123456789}, .disabled = {7}};
    const workspace whole(options);
    EXPECT_EQ(get_container_size(whole.host), 0x123456789U);
    EXPECT_TRUE(sigdb_locked(whole.host, 7));
    EXPECT_FALSE(sigdb_locked(whole.host, 8));

    // One offer is missing at a time. Id 7 then counts as unlocked although the options still
    // disable it.
    for (const offer missing : {offer::object_interface, offer::object_info_interface, offer::object_info_handle}) {
        options.withheld = {missing};
        const workspace w(options);
        EXPECT_EQ(get_container_size(w.host), 0U);
        EXPECT_FALSE(sigdb_locked(w.host, 7));
    }
}

} // namespace
} // namespace talmiron::test

#include <gtest/gtest.h>

#include "engine/scan/driver.h"
#include "engine/scan/file_type.h"
#include "engine/scan/quick_check.h"
#include "tests/support/fixtures.h"

namespace talmiron::test {
namespace {

using namespace std::string_literals;
using stand_in::offer;

// Is detected at every level, as a page or as a script.
std::string attack() {
    return padded(kw({476}), 10);
}

std::string attack_page() {
    return "<html><script>" + attack() + "</script></html>";
}

// The host is needed because the answer can depend on the container that the object came from.
int type_of(const std::string& bytes, stand_in::options options = {}) {
    return static_cast<int>(h3_filetype(workspace(std::move(options)).host, bytes));
}

TEST(file_type, goes_by_the_first_magic_that_fits) {
    // The s suffix keeps the zero bytes inside the literals; without it a string would end at the
    // first one and its case would test something else. The pairs differ in as little as possible,
    // such as one byte after MZ or the case of one letter.
    const std::pair<std::string, int> cases[] = {
        {"MZ\x90\0\x03"s, 8},
        {"MZ\x90\0\x04"s, 12},
        {"ZM", 12},
        {"\x06\0"s, 18},
        {"\x06\x01", 0},
        {"[main]", 6},
        {"[Main]", 0},
        {"BM", 16},
        {"<html>", 0},
        {"FORM1234AIFF", 17},
        {"FORM\0\0\0\0AIFF"s, 0},
        {padded("form", 21) + "aiff", 0},
    };
    for (const auto& [start, code] : cases)
        EXPECT_EQ(type_of(padded(start, 40)), code) << start;
    // The other cases are 40 bytes long. One byte less and even MZ is not recognised.
    EXPECT_EQ(type_of(padded("MZ", 39)), 0);
}

TEST(file_type, knows_binary_streams_only_out_of_a_pdf_document) {
    // Eleven high bytes in a row are enough, while ten and a zero are not. The question marks show
    // that the container matters, since the same bytes count for nothing outside a PDF.
    const stand_in::options pdf{.origin = stand_in::pdf_container()};
    EXPECT_EQ(type_of(padded(std::string(11, '\x81'), 40), pdf), 15);
    EXPECT_EQ(type_of(padded(std::string(10, '\x81') + '\0', 40), pdf), 0);
    EXPECT_EQ(type_of(padded("?????", 40), pdf), 15);
    EXPECT_EQ(type_of(padded("?????", 40)), 0);
}

TEST(quick_check, weighs_markup_against_script_markers) {
    using enum content_guess;
    // The first two cases are 9 and 10 bytes long, and the shorter gets no guess. Further down,
    // one %3c tips the text with eval from script to markup but does not outweigh .write. A PDF
    // mark at the very start rules out any guess, yet one space before it is enough to lift that.
    const std::pair<std::string, content_guess> cases[] = {
        {"<html>123", none},
        {"<html>1234", html_at_start},
        {"<script>eval(1)", html_at_start},
        {"<head>12345", html},
        {"text <x> eval <div>", html},
        {"text eval <div>", script},
        {"<x> then .write %3c", script},
        {"<x> then eval %3c", html},
        {"<x> then eval", script},
        {"%3c%3c%3c%3c", html},
        {"nothing of note", none},
        {"%pdf eval <html>", none},
        {" %pdf <html>", html},
    };
    for (const auto& [text, guess] : cases)
        EXPECT_EQ(h3_quick_html_check(text, engine()), guess) << text;
}

TEST(driver, reads_further_only_for_a_telling_head_or_tail) {
    // Builds an object of exactly the given size that closes with the given end, and tells how
    // much of it was read.
    const auto bytes_read = [](std::string start, std::size_t size, const std::string& end) {
        return scanner().scan(padded(std::move(start), size - end.size()) + end).bytes_read;
    };
    // Each pair lies on either side of a limit: how far from the start the word may be, how far
    // from the end, and how large an object may be for its tail to count. Where nothing telling is
    // found, reading stops at 102400 bytes.
    EXPECT_EQ(bytes_read(filler(20) + "unescape", 2'000'000, ""), 552'960U);
    EXPECT_EQ(bytes_read(filler(21) + "unescape", 600'000, ""), 102'400U);
    EXPECT_EQ(bytes_read("", 1'228'799, padded("IFRAME", 599)), 1'228'799U);
    EXPECT_EQ(bytes_read("", 200'000, padded("script", 600)), 102'400U);
    EXPECT_EQ(bytes_read("", 1'228'800, "script"), 102'400U);
    EXPECT_EQ(scanner().scan(filler(200'000) + "script", {.view_size = 599}).bytes_read, 102'400U);
}

TEST(driver, lets_through_only_web_content_and_script_names) {
    EXPECT_TRUE(scanner().scan(attack_page()).detected());
    EXPECT_FALSE(scanner().scan(padded("PK\x03\x04", 40) + attack_page()).detected());
    // An executable start is let through if an html tag follows close behind it, but not if the
    // markup comes only after the filler.
    EXPECT_TRUE(scanner().scan("MZ\0\0<HTML>"s + filler(600) + attack_page()).detected());
    EXPECT_FALSE(scanner().scan("MZ" + filler(600) + attack_page()).detected());

    EXPECT_FALSE(scanner().scan(attack(), {.name = "a.txt"}).detected());
    EXPECT_TRUE(scanner().scan(attack(), {.name = "a.JS"}).detected());
    EXPECT_TRUE(scanner().scan(attack(), {.name = "a.Vbs", .scan_flags = SCAN_WIDE_NAME}).detected());
    // The name makes a script of a text with markup in it, but not of one that begins like a page.
    EXPECT_TRUE(scanner().scan("<div>" + attack(), {.name = "a.js"}).detected());
    EXPECT_FALSE(scanner().scan("<html>" + attack(), {.name = "a.js"}).detected());
}

TEST(driver, takes_the_level_from_the_first_flag_that_it_tests) {
    // Hits 247, 226 and 225 need levels 1, 2 and 3.
    const std::string text = "<script>" + kw({137, 440, 430});
    // As the hits need levels 1, 2 and 3, their number is the level itself. Without flags it is 2.
    // Flags 0x14 give 1 although 0x10, which raises 0x8 to 3, is set as well, so the order of the
    // tests matters.
    const std::pair<std::uint32_t, std::size_t> cases[] = {{0x21, 0}, {0x6, 0}, {0x14, 1}, {0, 2}, {0x8, 2}, {0x18, 3}};
    for (const auto& [flags, hits] : cases)
        EXPECT_EQ(scanner().scan(text, {.scan_flags = flags}).asked.size(), hits) << flags;
}

TEST(driver, reports_a_host_that_lets_it_down) {
    const stand_in::options cases[] = {
        {.fail_read = 1},
        {.fail_read = 2},
        {.fail_seek = 1},
        {.fail_seek = 2},
        {.withheld = {offer::object_interface}},
        {.withheld = {offer::services_table}},
        {.withheld = {offer::object_info_interface}},
        {.withheld = {offer::object_info_handle}},
    };
    for (const stand_in::options& options : cases) {
        // The executable start makes the driver come back for a second read, so the cases that
        // fail the second read or seek have something to fail.
        const stand_in::outcome outcome = scanner().scan(padded("MZ", 40) + attack_page(), options);
        EXPECT_EQ(outcome.status, TALMIRON_HOST_FAULT);
        EXPECT_EQ(outcome.result, 0U);
        EXPECT_EQ(outcome.blocks_held, 0U);
    }
    // These two offers are optional: without them the page is still detected.
    EXPECT_TRUE(scanner().scan(attack_page(), {.withheld = {offer::head_view, offer::report_interface}}).detected());
}

TEST(driver, still_judges_an_object_whose_name_it_could_not_copy) {
    // The third allocation is the one for the name, so this number depends on the order in which
    // the driver allocates. With the name known, a text file like this would be passed over;
    // without it the script is judged, and the status tells of the refusal.
    const stand_in::outcome outcome =
        scanner().scan(attack(), {.name = "a.txt", .scan_flags = SCAN_WIDE_NAME, .refuse_allocation = 3});
    EXPECT_TRUE(outcome.detected());
    EXPECT_EQ(outcome.status, TALMIRON_OUT_OF_MEMORY);
}

TEST(driver, answers_nothing_without_an_engine_or_with_a_status_already_set) {
    stand_in::host host;
    const stand_in::session session(host, attack_page());
    // The status is a copy that the call can change, so returning it shows what the driver left
    // there: a fault when there is no engine, and an earlier status untouched.
    const auto status_after = [&](const h3_engine* given, std::uint32_t status) {
        char name[DETECTION_NAME_MAX] = {};
        EXPECT_EQ(analyse_html2(link_host(host.handle(), session.ctx()), given, {{}, 30, 0}, status, name), 0U);
        return status;
    };
    EXPECT_EQ(status_after(nullptr, 0), TALMIRON_HOST_FAULT);
    EXPECT_EQ(status_after(&engine(), 7), 7U);
}

} // namespace
} // namespace talmiron::test

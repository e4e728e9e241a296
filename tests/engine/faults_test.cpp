// Whole scans when the host lets the module down, and when it calls from several threads.
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <thread>

#include "html/analysis/pipeline.h"
#include "html/document/parser.h"

namespace talmiron::test {
namespace {

using stand_in::options;
using stand_in::outcome;
using std::string;

// The first member names the step that the verdict hangs on and is shown when a test fails.
struct sample {
    string what;
    string bytes;
    options settings = {};
};

// Zero times gives an empty string, since the count is compared before it is lowered.
string repeated_text(const string& text, std::size_t times) {
    string all;
    while (times-- > 0)
        all += text;
    return all;
}

// Each is flagged only if what it is named for succeeds, so that a failure that is passed over changes the verdict.
std::vector<sample> small_samples() {
    // Where the keyword text loses its first character, an encoded brace stands in for it, so the
    // keyword is complete only after decoding. In the server name, %252e becomes %2e in the first
    // pass and a dot in the second.
    return {
        {"keyword search", "<html><script>" + kw({535}) + "</script>"},
        {"keyword search of the styles", "<html><p style='" + kw({284}) + "'><style>a</style>"},
        {"decoded handler", "<html><p onclick='&#123;" + kw({535}).substr(1) + "'>"},
        {"script URL", "<html><a href='javascript: %7b" + kw({535}).substr(1) + "'>"},
        {"server decoded twice", "<html><iframe src=http://123.example%252ecn/><iframe src=b>"},
        {"iframe server that no link uses",
         "<html><body><iframe width=1 height=1 src=http://example.com/></iframe><a href=http://example.net/>"},
        {"body id in a script", "<html><body id=b><script>" + flat({349}) + "b" + flat({350}) + "</script>"},
        {"element id in a snippet", "<html><input id=store value=" + flat({1421}) + "><script>store" +
                                        kw({1045, 109, 423, 78, 63, 124}) + flat({1448, 1449, 382}) + "</script>"},
        {"copy without spaces", "<html><script>" + kw({1, 2}) + flat({6}).insert(1, " ") + "</script>"},
    };
}

std::vector<sample> all_samples() {
    std::vector<sample> samples = small_samples();
    // These depend on options or on the driver's own reading and buffers, so they are used for
    // whole scans and not for the analysis of a bare tree below.
    samples.insert(
        samples.end(),
        {
            {"script file from a PDF", "var a;" + kw({535}), {.origin = stand_in::pdf_container()}},
            {"wide name", filler(20) + kw({535}), {.name = "a.js", .scan_flags = SCAN_WIDE_NAME}},
            {"second read of an executable", padded("MZ <html><script>" + kw({535}), 600)},
            {"largest buffer, many chunks", "<html>" + repeated_text("<a href=a>", 2000) + filler(90'000) + "<script>" +
                                                repeated_text(kw({122}), 3000) + kw({535}) + "</script>"},
        });
    return samples;
}

TEST(faults, a_failed_allocation_read_or_seek_leaves_the_answer_or_shows_in_the_status) {
    // The two member pointers tie a fault to its count: one says which option makes the nth call
    // fail, the other how many such calls a sound scan made.
    struct fault {
        const char* what;
        std::size_t options::*nth;
        std::size_t outcome::*calls;
        bool lasting;
        error_code status;
    };
    const fault faults[] = {
        {"one allocation", &options::refuse_allocation, &outcome::allocations, false, TALMIRON_OUT_OF_MEMORY},
        {"allocations from", &options::refuse_allocation, &outcome::allocations, true, TALMIRON_OUT_OF_MEMORY},
        {"read", &options::fail_read, &outcome::reads, false, TALMIRON_HOST_FAULT},
        {"seek", &options::fail_seek, &outcome::seeks, false, TALMIRON_HOST_FAULT},
    };
    for (const sample& object : all_samples()) {
        SCOPED_TRACE(object.what);
        const outcome sound = scanner().scan(object.bytes, object.settings);
        // A sample that is not flagged when all goes well could not show a failure that was passed
        // over, so the test stops here.
        ASSERT_TRUE(sound.detected() || sound.suspicious());
        ASSERT_EQ(sound.status, TALMIRON_OK);

        for (const fault& kind : faults) {
            // Counting starts at 1. A scan with three reads is repeated three times, with the
            // first, second and third read failing in turn; a kind of call that the scan never
            // makes is skipped.
            for (std::size_t nth = 1; nth <= sound.*kind.calls; ++nth) {
                SCOPED_TRACE(testing::Message() << kind.what << ' ' << nth);
                options settings = object.settings;
                settings.*kind.nth = nth;
                settings.keep_refusing = kind.lasting;
                const outcome hindered = scanner().scan(object.bytes, settings);
                EXPECT_EQ(hindered.blocks_held, 0U);
                // A failure may be harmless, but then the whole description must be the same as
                // without it. Anything else has to show in the status.
                EXPECT_TRUE(hindered.status == kind.status || describe(hindered) == describe(sound));
            }
        }
    }
}

struct analysis {
    std::int32_t points = 0;
    error_code status = TALMIRON_OK;
    stand_in::activity seen;
};

// In a scan, a small record is refused only if it happens to need a new chunk. Here every record does.
analysis analyse_without_chunks(const string& html, std::size_t refused) {
    // Nothing is refused when the number is 0, which gives the sound run that the others are
    // measured against.
    workspace space({.refuse_allocation = refused});
    // Has to be set before the tree is created, so that its records too are requested one by one.
    space.pool.pool_growth = 0;
    analysis done;
    // Creating the tree can itself be what fails. The points then stay 0, and the pool is still
    // released below.
    if (html_tree* doc = htmlh_create_tree(engine(), html, html.size(), parse_found_html, space.pool)) {
        // No driver runs here, so the size and the level are filled in by hand before the analysis
        // reads them.
        doc->object_size = html.size();
        doc->heuristic_level = stand_in::default_level;
        done.points = htmlh_analyze_tree({space.host, engine(), space.pool, *doc});
    }
    // Must come before the activity is copied, or the blocks of the pool would still be counted as
    // held.
    smdone(space.pool);
    done.status = space.host.status;
    done.seen = space.session.seen;
    return done;
}

TEST(faults, any_single_record_may_be_refused) {
    for (const sample& object : small_samples()) {
        SCOPED_TRACE(object.what);
        const analysis sound = analyse_without_chunks(object.bytes, 0);
        ASSERT_GT(sound.points, 0);
        // Stricter than the test of whole scans: a refused record must show in the status each
        // time, even if the points come out the same.
        for (std::size_t nth = 1; nth <= sound.seen.allocations; ++nth) {
            const analysis hindered = analyse_without_chunks(object.bytes, nth);
            EXPECT_EQ(hindered.status, TALMIRON_OUT_OF_MEMORY) << nth;
            EXPECT_EQ(hindered.seen.blocks_held, 0U) << nth;
        }
    }
}

// `scripts/test threads` runs this under ThreadSanitizer.
TEST(threads, on_one_engine_give_the_answers_of_one) {
    constexpr std::size_t thread_count = 4;
    constexpr std::size_t passes = 5;
    const std::vector<sample> samples = all_samples();
    // Worked out on one thread before the others start, so these answers owe nothing to their
    // timing.
    std::vector<string> expected;
    for (const sample& object : samples)
        expected.push_back(describe(scanner().scan(object.bytes, object.settings)));

    // A fresh engine, so that anything that it might fill in on first use is met by all threads at once.
    const stand_in::scanner shared(SYNTHETIC_MODULE);
    // Declared after the engine, the samples and the answers, so it is destroyed first. Destroying
    // a jthread joins it, which keeps those objects alive until the last thread is done.
    std::vector<std::jthread> threads;
    for (std::size_t first = 0; first < thread_count; ++first) {
        // The start number is copied because the loop goes on changing it while the thread runs.
        threads.emplace_back([&, first] {
            // Each thread begins at another sample, so different objects are scanned at the same
            // time. With 13 samples, thread 2 takes turns 2 to 66, which covers each sample five
            // times.
            for (std::size_t turn = first; turn < first + passes * samples.size(); ++turn) {
                const sample& object = samples[turn % samples.size()];
                EXPECT_EQ(describe(shared.scan(object.bytes, object.settings)), expected[turn % samples.size()]);
            }
        });
    }
}

} // namespace
} // namespace talmiron::test

// Replays the fuzzer inputs that are kept in fuzz/cases. Most of what they guard against shows under the sanitizers.
#include "fuzz/trial.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace talmiron::test {
namespace {

TEST(fuzz_cases, meet_with_no_misconduct) {
    ASSERT_FALSE(std::filesystem::is_empty(FUZZ_CASES));
    for (const std::filesystem::path& path : std::filesystem::directory_iterator(FUZZ_CASES)) {
        const std::string input = stand_in::load_file(path);
        EXPECT_EQ(fuzz::misconduct(scanner(), fuzz::read_trial(input)), std::nullopt) << path;
    }
}

} // namespace
} // namespace talmiron::test

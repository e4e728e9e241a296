// The built module, loaded as a host loads it: its entry points, its records, set-up and tear-down.
#include "host/scanner.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace talmiron::stand_in {
namespace {

// Goes into the error before a call, so that a call which fails to write its result cannot pass on
// a value left from an earlier one.
constexpr std::uint32_t never_written = 99;

// Refusing each of thousands of allocations in turn takes minutes under an emulator or a sanitizer. There, the long
// run of like keywords in the middle is sampled, with a stride that falls on both texts and tables.
constexpr std::size_t always_refused = 40; // at either end
#if defined(__sparc__) || defined(__SANITIZE_ADDRESS__)
constexpr std::size_t refusal_stride = 37;
#else
constexpr std::size_t refusal_stride = 1;
#endif

std::string padded_name(std::string name) {
    // Growing the string fills it with NULs, so comparing all 32 bytes also catches stray bytes
    // behind a name.
    name.resize(32);
    return name;
}

bool all_are(std::span<const std::uint8_t> bytes, std::uint8_t value) {
    return std::ranges::all_of(bytes, [&](std::uint8_t byte) { return byte == value; });
}

// Keeps the module loaded for one test and calls it only through its exported names and its table
// of operations. The order of the members matters: operations is filled from file, so file must be
// declared first.
struct loaded_module : testing::Test {
    const module_info& info() const { return *file.function<decltype(module_get_info)>("module_get_info")(); }

    void* set_up(const session& s) {
        error = never_written;
        return operations.htmlinit(s.handle(), s.ctx(), &error);
    }

    module_file file{SHIPPED_MODULE};
    module_operations operations = file.operations();
    host owner;
    std::uint32_t error = never_written;
};

TEST_F(loaded_module, describes_itself) {
    const auto* library_version = static_cast<const std::uint32_t*>(file.symbol("_lib_version"));
    ASSERT_NE(library_version, nullptr);
    EXPECT_EQ(*library_version, 1U);

    const module_info& about = info();
    // Two calls must give the same record, not a fresh copy.
    EXPECT_EQ(&about, &info());
    EXPECT_EQ(std::string(about.module_name, 32), padded_name("TALMIRON"));
    EXPECT_EQ(std::to_array(about.version), (std::array{8U, 1U, 3U, 51U}));
    EXPECT_EQ((std::array<int, 6>{about.build_year, about.build_month, about.build_day, about.build_hour,
                                  about.build_minute, about.build_second}),
              (std::array{2010, 12, 20, 10, 58, 19}));
    EXPECT_STREQ(about.display_name, "Talmiron module");
    EXPECT_EQ(about.reserved_byte, 0);
    EXPECT_TRUE(all_are(about.reserved_ones, 0xFF));
    EXPECT_TRUE(all_are(about.reserved, 0));
}

TEST_F(loaded_module, lists_the_siblings_it_requires) {
    // The list carries no count. An entry with an empty name and a version of zeros ends it, and
    // its reserved bytes are 0xFF like those of the others.
    const std::pair<std::string, std::array<std::uint32_t, 3>> siblings[] = {
        {"PELDO", {8, 1, 3}}, {"BRUNEK", {8, 1, 19}}, {"SOLTIV", {8, 2, 4}}, {"GARNUF", {8, 1, 16}}, {"", {0, 0, 0}}};
    const module_requirement* required = info().requirements;
    for (const auto& [name, version] : siblings) {
        EXPECT_EQ(std::string(required->name, 32), padded_name(name));
        EXPECT_EQ(std::to_array(required->version), version) << name;
        EXPECT_TRUE(all_are(required->reserved, 0xFF)) << name;
        ++required;
    }
}

TEST_F(loaded_module, exports_the_container_size_and_the_file_name) {
    // The low 32 bits of this size are all zero, so a result cut to 32 bits would be 0.
    session s(owner, "", {.origin = container{.size = 5ULL << 32U}, .file_name = "FIL\\page.html"});
    EXPECT_EQ(file.function<decltype(get_container_size)>("get_container_size")(s.handle(), s.ctx()), 5ULL << 32U);
    EXPECT_STREQ(file.function<decltype(return_base_filename)>("return_base_filename")(s.handle(), s.ctx()),
                 "page.html");
}

TEST_F(loaded_module, gives_everything_back_at_tear_down_and_only_once) {
    session s(owner);
    void* engine = set_up(s);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(error, TALMIRON_OK);

    // Set-up has just left TALMIRON_OK here, which would hide a tear-down that writes nothing.
    error = never_written;
    EXPECT_EQ(operations.htmldeinit(&engine, &error), TALMIRON_OK);
    EXPECT_EQ(error, TALMIRON_OK);
    EXPECT_EQ(engine, nullptr);
    EXPECT_EQ(s.seen.blocks_held, 0U);

    // The first call has cleared the pointer, so this one passes a null engine and must report the
    // fault both in its return value and in the error.
    EXPECT_EQ(operations.htmldeinit(&engine, &error), TALMIRON_HOST_FAULT);
    EXPECT_EQ(error, TALMIRON_HOST_FAULT);
}

TEST_F(loaded_module, is_not_set_up_without_a_host_a_context_or_services) {
    session sound(owner);
    session without_services(owner, "", {.withheld = {offer::services_table}});
    // In turn, the handle is null, the context is 0, and the context belongs to a session that
    // withholds its table of services.
    const std::pair<host_handle*, std::uint32_t> calls[] = {
        {nullptr, sound.ctx()}, {owner.handle(), 0}, {owner.handle(), without_services.ctx()}};
    for (const auto& [handle, ctx] : calls) {
        error = never_written;
        EXPECT_EQ(operations.htmlinit(handle, ctx, &error), nullptr) << ctx;
        EXPECT_EQ(error, TALMIRON_HOST_FAULT) << ctx;
    }
}

TEST_F(loaded_module, survives_each_refused_allocation_of_the_set_up) {
    // A set-up with nothing refused tells how many allocations there are to refuse.
    const std::size_t total = scanner(operations).set_up().allocations;
    std::size_t failures = 0;
    for (std::size_t nth = 1; nth <= total; ++nth) {
        // With a total of 3000 and a stride of 37, allocations 1 to 40 and 2961 to 3000 are all
        // refused, and between them only the multiples of 37. A stride of 1 skips nothing.
        if (nth > always_refused && nth + always_refused <= total && nth % refusal_stride != 0)
            continue;
        session s(owner, "", {.refuse_allocation = nth});
        void* engine = set_up(s);
        // Shows that the set-up got as far as the nth allocation, since otherwise the round would
        // test nothing.
        ASSERT_EQ(s.seen.refusals, 1U) << nth;
        // A search table that is missing only costs speed, so a refusal need not fail the set-up.
        ASSERT_EQ(error, engine ? TALMIRON_OK : TALMIRON_OUT_OF_MEMORY) << nth;
        // An engine that was set up despite the refusal has to be torn down before the blocks are
        // counted. A failed set-up must have given back its own.
        if (engine)
            operations.htmldeinit(&engine, &error);
        else
            ++failures;
        ASSERT_EQ(s.seen.blocks_held, 0U) << nth;
    }
    // Keeps the loop from passing if no refusal ever made a set-up fail.
    EXPECT_GT(failures, 0U);
}

} // namespace
} // namespace talmiron::stand_in

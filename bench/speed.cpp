// talmiron-speed MODULE CORPUS: times the module on real pages and scripts, in memory and at the default level.
// A target that is missed is timed again, up to twice. The exit code is 1 when it is still missed, and 2 when nothing
// could be measured.
#include "bench/timing.h"
#include "host/scanner.h"

#include <atomic>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <limits>
#include <thread>

namespace talmiron::bench {
namespace {

namespace fs = std::filesystem;
using stand_in::scanner;

constexpr int rounds = 15;
constexpr int most_timings = 3; // a target that is missed is timed again, up to twice

constexpr double most_yardsticks_for_pages = 6;
constexpr double most_yardsticks_for_scripts = 9;
// What four threads gain depends on the machine and on whatever else it runs, so their target follows what the
// yardstick gains on four threads in the same run, up to a fixed figure.
constexpr double share_of_yardstick_gain = 0.75;
constexpr double most_gain_asked_of_four_threads = 3.5;
constexpr double most_set_up_milliseconds = 20;
constexpr double never = std::numeric_limits<double>::max();

struct sample {
    std::string name;
    std::string bytes;
    std::size_t bytes_read = 0; // by the module
};

using samples = std::vector<sample>;

samples load(const fs::path& folder, std::string_view extension) {
    std::vector<fs::path> paths;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_symlink() && entry.is_regular_file() && entry.path().extension() == extension)
            paths.push_back(entry.path());
    if (paths.empty())
        throw std::runtime_error("nothing to scan in " + folder.string());
    std::sort(paths.begin(), paths.end());

    samples loaded;
    for (const fs::path& path : paths)
        loaded.push_back({path.filename(), stand_in::load_file(path)});
    return loaded;
}

stand_in::outcome scan(const scanner& module, const sample& file) {
    return module.scan(file.bytes, {.name = file.name, .junk_in_blocks = false});
}

// Notes how much of each file is read, and folds all that the host is told into the digest.
std::uint64_t first_pass(const scanner& module, samples& files, std::uint64_t digest) {
    for (sample& file : files) {
        const stand_in::outcome answer = scan(module, file);
        if (answer.status != TALMIRON_OK)
            throw std::runtime_error("the scan of " + file.name + " failed");
        file.bytes_read = static_cast<std::size_t>(answer.bytes_read);
        digest = fnv1a(stand_in::describe(answer) + '\n', digest);
    }
    return digest;
}

// Runs TIME_ROUNDS, which adds rounds to the least times that it keeps, until MET holds or it has run most_timings
// times. Returns how often it ran.
template <class Rounds, class Met>
int timings_until(Met met, Rounds time_rounds) {
    time_rounds();
    int timings = 1;
    for (; !met() && timings < most_timings; ++timings)
        time_rounds();
    return timings;
}

bool report(std::string_view what, double figure, std::string_view unit, double target, bool met, int timings) {
    std::cout << std::left << std::setw(20) << what << std::right << std::fixed << std::setprecision(2) << std::setw(7)
              << figure << ' ' << unit << " (target " << std::defaultfloat << std::setprecision(3) << target
              << (met ? "" : ", MISSED");
    if (timings > 1)
        std::cout << (met ? ", best of " : ", in ") << timings << " timings";
    std::cout << ")\n";
    return met;
}

std::size_t bytes_read(const samples& files) {
    std::size_t bytes = 0;
    for (const sample& file : files)
        bytes += file.bytes_read;
    return bytes;
}

bool time_files(const scanner& module, std::string_view what, const samples& files, double target) {
    // The two take turns, so that both meet the same changes of the processor's speed.
    double scans = never;
    double yardstick = never;
    const auto met = [&] { return scans / yardstick <= target; };
    const int timings = timings_until(met, [&] {
        for (int round = 0; round < rounds; ++round) {
            scans = std::min(scans, seconds_of([&] {
                                 for (const sample& file : files)
                                     scan(module, file);
                             }));
            yardstick = std::min(yardstick, seconds_of([&] {
                                     for (const sample& file : files)
                                         yardstick_pass(std::string_view(file.bytes).substr(0, file.bytes_read));
                                 }));
        }
    });

    const auto bytes = static_cast<double>(bytes_read(files));
    report(what, scans / yardstick, "yardsticks", target, met(), timings);
    std::cout << std::fixed << std::setprecision(2) << "    " << files.size() << " files, " << bytes / 1e6
              << " MB read, " << scans * 1e9 / bytes << " ns a byte, yardstick " << yardstick * 1e9 / bytes
              << " ns a byte\n";
    return met();
}

// Runs JOB(turn, thread) for each turn below TURNS on THREAD_COUNT threads, which share the turns as a host's workers
// share objects: each takes the next one that is waiting.
template <class Job>
double seconds_on_threads(std::size_t thread_count, std::size_t turns, Job job) {
    std::atomic<std::size_t> next = 0;
    return seconds_of([&] {
        std::vector<std::jthread> threads(thread_count);
        for (std::size_t thread = 0; thread < thread_count; ++thread)
            threads[thread] = std::jthread([&, thread] {
                for (std::size_t turn = next++; turn < turns; turn = next++)
                    job(turn, thread);
            });
    });
}

constexpr std::size_t passes_on_threads = 4; // enough work to make the threads' start and end count for little

double scans_on_threads(const scanner& module, const samples& files, std::size_t thread_count) {
    return seconds_on_threads(thread_count, passes_on_threads * files.size(),
                              [&](std::size_t turn, std::size_t) { scan(module, files[turn % files.size()]); });
}

// What the machine allows the threads: the yardstick over the same number of bytes, in jobs of a quarter of a MiB, each
// thread passing over a buffer of its own, so that they share nothing but the processors.
double yardsticks_on_threads(std::size_t bytes, std::size_t thread_count) {
    constexpr std::size_t job_size = 256 << 10;
    const std::vector<std::string> buffers(thread_count, std::string(job_size, 'x'));
    return seconds_on_threads(thread_count, passes_on_threads * bytes / job_size,
                              [&](std::size_t, std::size_t thread) { yardstick_pass(buffers[thread]); });
}

bool time_threads(const scanner& module, const samples& files) {
    double one = never;
    double four = never;
    double yardstick_on_one = never;
    double yardstick_on_four = never;
    const auto gain = [&] { return one / four; };
    const auto yardstick_gain = [&] { return yardstick_on_one / yardstick_on_four; };
    const auto target = [&] {
        return std::min(share_of_yardstick_gain * yardstick_gain(), most_gain_asked_of_four_threads);
    };
    const auto met = [&] { return gain() >= target(); };

    const std::size_t bytes = bytes_read(files);
    const int timings = timings_until(met, [&] {
        for (int round = 0; round < rounds; ++round) {
            one = std::min(one, scans_on_threads(module, files, 1));
            four = std::min(four, scans_on_threads(module, files, 4));
            yardstick_on_one = std::min(yardstick_on_one, yardsticks_on_threads(bytes, 1));
            yardstick_on_four = std::min(yardstick_on_four, yardsticks_on_threads(bytes, 4));
        }
    });

    report("Four threads", gain(), "times one", target(), met(), timings);
    std::cout << std::fixed << std::setprecision(2) << "    the yardstick gains " << yardstick_gain()
              << " times one; the target is " << share_of_yardstick_gain << " of that, at most " << std::defaultfloat
              << most_gain_asked_of_four_threads << '\n';
    return met();
}

bool time_set_up(const std::string& module_path) {
    const stand_in::module_file file(module_path);
    double milliseconds = never;
    const auto met = [&] { return milliseconds <= most_set_up_milliseconds; };
    const int timings = timings_until(met, [&] {
        milliseconds =
            std::min(milliseconds, 1000 * best_seconds_of(rounds, [&] { const scanner fresh(file.operations()); }));
    });
    return report("Set-up, tear-down", milliseconds, "ms", most_set_up_milliseconds, met(), timings);
}

bool run(const std::string& module_path, const fs::path& corpus) {
    const scanner module(module_path);
    samples pages = load(corpus / "htmlparser-benchmark/files", ".html");
    samples scripts = load(corpus / "wordpress", ".js");
    const std::uint64_t digest = first_pass(module, scripts, first_pass(module, pages, fnv_start));

    bool met = time_files(module, "Saved web pages", pages, most_yardsticks_for_pages);
    met &= time_files(module, "WordPress's scripts", scripts, most_yardsticks_for_scripts);
    met &= time_threads(module, pages);
    met &= time_set_up(module_path);
    std::cout << "Digest of all answers: " << std::hex << std::setfill('0') << std::setw(16) << digest << '\n';
    return met;
}

} // namespace
} // namespace talmiron::bench

int main(int argc, char** argv) {
    try {
        if (argc != 3)
            throw std::runtime_error("expected the module's path and the corpus folder");
        return talmiron::bench::run(argv[1], argv[2]) ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "talmiron-speed: " << error.what() << '\n';
        return 2;
    }
}

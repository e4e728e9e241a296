// talmiron-hostile MODULE: scans, at the highest level, the objects that hostile_cases.py writes to its standard input,
// and prints what each cost, worst first. A case over a limit may only have met a busy moment of the machine: it is
// timed again after all the others, up to twice, and is judged and printed by its least cost. The exit code is 1 when
// one is still over a limit or was not scanned whole, and 2 when nothing could be measured.
#include "bench/timing.h"
#include "host/scanner.h"

#include <iomanip>
#include <iostream>

namespace talmiron::bench {
namespace {

constexpr std::size_t largest_buffer_size = 1'228'800;
constexpr double most_yardsticks = 60; // of the largest buffer
constexpr double most_mebibytes = 64;

// A case is timed again only while it looks slow: the harmless ones need no precision.
constexpr int most_rounds = 5;
constexpr double plainly_harmless = most_yardsticks / 5;
constexpr double plainly_stalled = most_yardsticks * 5;
constexpr int most_timings = 3; // of a case that is over a limit

struct hostile_case {
    std::string name;
    std::string origin;
    std::string bytes;
};

struct cost {
    std::string name;
    double yardsticks = 0;
    double milliseconds = 0;
    double mebibytes = 0;
    std::string unfinished = {}; // what went wrong, when the scan did not end well
    int timings = 1;
};

// A line "SIZE ORIGIN NAME", then the bytes. The line "0" ends the list, so that a broken generator is noticed.
bool read_case(std::istream& input, hostile_case& next) {
    std::size_t size = 0;
    if (input >> size && size == 0)
        return false;
    std::getline(input >> next.origin >> std::ws, next.name);
    next.bytes.resize(size);
    if (!input.read(next.bytes.data(), static_cast<std::streamsize>(size)))
        throw std::runtime_error("the list of cases breaks off");
    return true;
}

std::string unfinished(const stand_in::outcome& answer, std::size_t size) {
    if (answer.status != TALMIRON_OK)
        return "status " + std::to_string(answer.status);
    return answer.bytes_read < size ? "not read whole" : "";
}

bool over_a_limit(const cost& spent) {
    return spent.yardsticks > most_yardsticks || spent.mebibytes > most_mebibytes;
}

std::string fault_of(const cost& spent) {
    if (!spent.unfinished.empty())
        return spent.unfinished;
    if (spent.yardsticks > most_yardsticks)
        return "too slow";
    return spent.mebibytes > most_mebibytes ? "too much memory" : "";
}

cost measure(const stand_in::scanner& module, const hostile_case& attack) {
    stand_in::options chosen{.level = stand_in::highest_level, .junk_in_blocks = false};
    if (attack.origin != "-")
        chosen.origin = stand_in::container_named(attack.origin).value();

    static const std::string largest_buffer(largest_buffer_size, 'x');
    const double yardstick = best_seconds_of(
        3, [] { yardstick_pass(largest_buffer); }, thread_seconds);

    stand_in::outcome answer;
    const auto scan = [&] { answer = module.scan(attack.bytes, chosen); };
    double seconds = seconds_of(scan, thread_seconds);
    const auto in_doubt = [&] {
        return seconds / yardstick > plainly_harmless && seconds / yardstick < plainly_stalled;
    };
    for (int round = 1; round < most_rounds && in_doubt(); ++round)
        seconds = std::min(seconds, seconds_of(scan, thread_seconds));

    return {attack.name, seconds / yardstick, seconds * 1000, static_cast<double>(answer.peak_bytes) / (1 << 20),
            unfinished(answer, attack.bytes.size())};
}

void keep_least(cost& kept, const cost& again) {
    if (again.yardsticks < kept.yardsticks) {
        kept.yardsticks = again.yardsticks;
        kept.milliseconds = again.milliseconds;
    }
    kept.mebibytes = std::min(kept.mebibytes, again.mebibytes);
    ++kept.timings;
}

void print(const cost& spent) {
    std::cout << std::fixed << std::setprecision(1) << std::setw(10) << spent.yardsticks << std::setw(9)
              << spent.milliseconds << std::setw(7) << spent.mebibytes << "  " << spent.name;
    if (spent.timings > 1)
        std::cout << " (least of " << spent.timings << " timings)";
    const std::string fault = fault_of(spent);
    std::cout << (fault.empty() ? "" : ": FAILED, ") << fault << '\n';
}

bool run(const std::string& module_path) {
    const stand_in::scanner module(module_path);
    std::vector<cost> costs;
    std::vector<std::pair<std::size_t, hostile_case>> timed_again; // each with its place in costs
    for (hostile_case next; read_case(std::cin, next);) {
        costs.push_back(measure(module, next));
        if (costs.back().unfinished.empty() && over_a_limit(costs.back()))
            timed_again.emplace_back(costs.size() - 1, std::move(next));
    }
    if (costs.empty())
        throw std::runtime_error("there is no such case");
    // Later, so that a busy moment of the machine has passed.
    const std::size_t timed_again_count = timed_again.size();
    for (int timing = 1; timing < most_timings; ++timing)
        std::erase_if(timed_again, [&](const auto& waiting) {
            cost& kept = costs[waiting.first];
            keep_least(kept, measure(module, waiting.second));
            return !over_a_limit(kept);
        });

    std::ranges::sort(costs, std::greater{}, &cost::yardsticks);
    std::cout << "yardsticks       ms    MiB\n";
    std::ranges::for_each(costs, print);

    std::cout << "\nThe slowest and the largest, against limits of " << most_yardsticks << " yardsticks and "
              << most_mebibytes << " MiB:\n";
    print(costs.front());
    print(*std::ranges::max_element(costs, {}, &cost::mebibytes));
    const auto failed = std::ranges::count_if(costs, [](const cost& spent) { return !fault_of(spent).empty(); });
    std::cout << costs.size() << " cases, " << failed << " failed, " << timed_again_count << " timed again\n";
    return failed == 0;
}

} // namespace
} // namespace talmiron::bench

int main(int argc, char** argv) {
    try {
        if (argc != 2)
            throw std::runtime_error("expected the module's path");
        return talmiron::bench::run(argv[1]) ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "talmiron-hostile: " << error.what() << '\n';
        return 2;
    }
}

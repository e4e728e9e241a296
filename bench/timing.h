// Times, and the yardstick that makes them comparable between machines: one 64-bit FNV-1a pass, byte by byte.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string_view>
#include <time.h>

namespace talmiron::bench {

inline constexpr std::uint64_t fnv_start = 0xCBF29CE484222325;

inline std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = fnv_start) {
    for (const char c : bytes)
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 0x100000001B3;
    return hash;
}

inline void yardstick_pass(std::string_view bytes) {
    // Both ends are volatile, so that the pass can be neither dropped nor moved out of a timed stretch.
    volatile std::uint64_t hash = fnv_start;
    hash = fnv1a(bytes, hash);
}

inline double wall_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The time that this thread has run, in user and in kernel mode: what the work costs, without the time in which
// other programs had the processor.
inline double thread_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <class Work>
double seconds_of(Work work, double (*clock)() = wall_seconds) {
    const double start = clock();
    work();
    return clock() - start;
}

// Whatever else the machine does can only add time, so the best round is the truest.
template <class Work>
double best_seconds_of(int rounds, Work work, double (*clock)() = wall_seconds) {
    double best = seconds_of(work, clock);
    for (int round = 1; round < rounds; ++round)
        best = std::min(best, seconds_of(work, clock));
    return best;
}

} // namespace talmiron::bench

// The entry point for libFuzzer. The module is linked in, with the synthetic rule data.
#include "fuzz/trial.h"

#include <cstdlib>
#include <iostream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talmiron;
    static const stand_in::scanner module(*module_get_api());
    if (const auto fault = fuzz::misconduct(module, fuzz::read_trial({reinterpret_cast<const char*>(data), size}))) {
        std::cerr << "Misconduct: " << *fault << '\n';
        std::abort();
    }
    return 0;
}

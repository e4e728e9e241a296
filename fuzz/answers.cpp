// talmiron-answers files|inputs MODULE: prints all that the module tells the host about each file, for comparing two
// builds. The paths come on standard input, each ended by a NUL. Plain files are scanned in several settings. Fuzzer
// inputs bring their own, but get no mishap: targets differ in how many allocations they need.
#include "fuzz/trial.h"

#include <iostream>

namespace talmiron::fuzz {
namespace {

void print_answer(const std::string& path, const stand_in::outcome& answer) {
    std::cout << path << ": " << describe(answer) << '\n';
}

void answer_file(const stand_in::scanner& module, const std::string& path) {
    const auto answer_with = [&](const stand_in::options& chosen) {
        print_answer(path, module.scan(stand_in::object::open(path), chosen));
    };
    answer_with({.name = path});
    answer_with({.name = path, .level = stand_in::highest_level});
    answer_with({.name = path, .level = stand_in::highest_level, .origin = stand_in::pdf_container()});
}

void answer_input(const stand_in::scanner& module, const std::string& path) {
    const std::string input = stand_in::load_file(path);
    const trial tried = read_trial(input);
    print_answer(path, module.scan(tried.bytes, tried.sound));
}

void run(const std::vector<std::string>& arguments) {
    if (arguments.size() != 3 || (arguments[1] != "files" && arguments[1] != "inputs"))
        throw std::runtime_error("expected 'files' or 'inputs', and the module's path");
    const auto answer = arguments[1] == "files" ? answer_file : answer_input;
    const stand_in::scanner module(arguments[2]);
    for (std::string path; std::getline(std::cin, path, '\0');)
        answer(module, path);
    if (!std::cout.flush())
        throw std::runtime_error("the answers could not be written");
}

} // namespace
} // namespace talmiron::fuzz

int main(int argc, char** argv) {
    try {
        talmiron::fuzz::run({argv, argv + argc});
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "talmiron-answers: " << error.what() << '\n';
        return 2;
    }
}

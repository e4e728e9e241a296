// The module as a host uses it: loaded, set up once, and asked about one object after another.
//
//     stand_in::scanner scanner("build/quarndel.so");
//     const stand_in::outcome found = scanner.scan("<html>...", {.level = 4});
#pragma once

#include "host/host.h"

#include <memory>
#include <optional>
#include <string>

namespace talmiron::stand_in {

// A module file, loaded for as long as this lives. Whatever fails throws std::runtime_error.
class module_file {
public:
    explicit module_file(const std::string& path);

    // Null when the module exports no such name.
    [[nodiscard]] void* symbol(const char* name) const;

    template <class Signature>
    Signature& function(const char* name) const {
        return *reinterpret_cast<Signature*>(required_symbol(name));
    }

    [[nodiscard]] const module_operations& operations() const;

private:
    [[nodiscard]] void* required_symbol(const char* name) const;

    std::unique_ptr<void, int (*)(void*)> library_;
};

// The module's answer, and all that the host saw it do on the way.
struct outcome : activity {
    std::uint32_t result = 0; // scan_result_bit
    std::uint32_t status = 0; // error_code
    std::string name;

    [[nodiscard]] bool detected() const { return (result & RESULT_DETECTED) != 0; }
    [[nodiscard]] bool suspicious() const { return (result & RESULT_SUSPICIOUS) != 0; }
};

// The verdict, the status, the rules asked about and the reported URLs: a text by which two scans can be compared,
// also between targets.
std::string describe(const outcome& scan);

class scanner {
public:
    // Both throw std::runtime_error when the engine cannot be set up. The second is for a module that is linked in.
    explicit scanner(const std::string& module_path);
    explicit scanner(const module_operations& operations);
    scanner(const scanner&) = delete;
    scanner& operator=(const scanner&) = delete;
    ~scanner();

    // Each scan has a session of its own; any number of threads may scan at once.
    [[nodiscard]] outcome scan(object scanned, options chosen = {}) const;

    [[nodiscard]] const activity& set_up() const { return set_up_.seen; }

private:
    void start_engine();

    std::optional<module_file> file_;
    module_operations operations_;
    mutable host host_;
    session set_up_{host_};
    void* engine_ = nullptr;
};

} // namespace talmiron::stand_in

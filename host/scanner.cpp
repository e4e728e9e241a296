/*
 * Loads a module, sets up its engine once and runs scans with it. The interface version is checked
 * before the operations table is fetched; a caller may also pass in a table directly, with no file
 * loaded. The engine pointer from the set-up goes into every scan and is given back in the
 * destructor. Each scan runs in a new session, whose record moves into the outcome beside the
 * module's own answer.
 */
#include "host/scanner.h"

#include <array>
#include <sstream>
#include <stdexcept>

#include <dlfcn.h>

namespace talmiron::stand_in {
namespace {

constexpr std::uint32_t spoken_abi_version = 1;

} // namespace

// RTLD_NOW makes an unresolved function fail here and not in the middle of a scan. If the version
// check throws, library_ already exists and so still unloads the module.
module_file::module_file(const std::string& path) : library_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL), dlclose) {
    if (!library_)
        throw std::runtime_error(dlerror()); // NOLINT(concurrency-mt-unsafe): the message is kept per thread
    if (function<decltype(module_get_abi_version)>("module_get_abi_version")() != spoken_abi_version)
        throw std::runtime_error(path + " speaks another version of the module interface");
}

void* module_file::symbol(const char* name) const {
    return dlsym(library_.get(), name);
}

void* module_file::required_symbol(const char* name) const {
    void* address = symbol(name);
    if (!address)
        throw std::runtime_error(std::string("the module does not export ") + name);
    return address;
}

const module_operations& module_file::operations() const {
    return *function<decltype(module_get_api)>("module_get_api")();
}

// Result 1, status 0, name X and rules 168 and 207 give "result 1, status 0, name 'X', rules 168
// 207"; each URL adds a part after a comma.
std::string describe(const outcome& scan) {
    std::ostringstream text;
    text << "result " << scan.result << ", status " << scan.status << ", name '" << scan.name << "', rules";
    for (const std::uint32_t number : scan.asked)
        text << ' ' << number;
    for (const reported_url& url : scan.urls)
        text << ", URL " << url.source_flags << ' ' << url.attribute_flags << " '" << url.text << '\'';
    return text.str();
}

// file_ is declared first, so it is loaded before the table is fetched, and unloaded only after
// the host and the set-up session are gone.
scanner::scanner(const std::string& module_path) : file_(module_path), operations_(file_->operations()) {
    start_engine();
}

scanner::scanner(const module_operations& operations) : operations_(operations) {
    start_engine();
}

// Only a null engine counts as failure; the error code just goes into the message. A throw from
// here ends the constructor, so ~scanner does not run and htmldeinit never gets a null engine.
void scanner::start_engine() {
    std::uint32_t error = TALMIRON_OK;
    engine_ = operations_.htmlinit(host_.handle(), set_up_.ctx(), &error);
    if (!engine_)
        throw std::runtime_error("the module's set-up failed with error " + std::to_string(error));
}

scanner::~scanner() {
    std::uint32_t error = TALMIRON_OK;
    operations_.htmldeinit(&engine_, &error);
}

outcome scanner::scan(object scanned, options chosen) const {
    session current(host_, std::move(scanned), std::move(chosen));
    std::uint32_t result = 0;
    std::uint32_t status = TALMIRON_OK;
    // One byte more than the longest name, for the closing zero. As the array starts zeroed, a
    // module that writes nothing leaves an empty name.
    std::array<char, DETECTION_NAME_MAX + 1> name = {};
    operations_.htmlanalyse2(host_.handle(), current.ctx(), engine_, current.object_name().c_str(),
                             current.object_size(), current.scan_flags(), &result, &status, name.data());
    return {std::move(current.seen), result, status, name.data()};
}

} // namespace talmiron::stand_in

// talmiron-scan: hands files to the module and prints a line for each.
#include "host/command_line.h"
#include "host/scanner.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include <sys/auxv.h>

namespace talmiron::stand_in {
namespace {

namespace fs = std::filesystem;

// The process returns these values, and the help text promises them to callers.
enum exit_code { all_clean = 0, something_found = 1, trouble = 2 };

// Attackers choose file names and URLs: none may start a line of its own or steer the terminal.
std::string escaped(std::string_view text) {
    constexpr std::string_view hex_digits = "0123456789abcdef";
    // Gives 0 past the end, so looking one byte ahead needs no check of its own.
    const auto byte_at = [&](std::size_t at) { return static_cast<std::uint8_t>(at < text.size() ? text[at] : 0); };
    // U+0080 to U+009F are controls too.
    const auto wide_control_at = [&](std::size_t at) { return byte_at(at) == 0xC2 && byte_at(at + 1) / 32 == 4; };

    std::string shown;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::uint8_t byte = byte_at(at);
        // Both bytes of such a control are escaped, the second by looking back: C2 85 (hex)
        // becomes \xc2\x85. Other bytes from 0x80 up pass unchanged, which keeps ordinary UTF-8
        // names readable.
        if (byte < 0x20 || byte == 0x7F || wide_control_at(at) || (at > 0 && wide_control_at(at - 1)))
            shown += {'\\', 'x', hex_digits[byte / 16U], hex_digits[byte % 16U]};
        else
            shown += text[at];
    }
    return shown;
}

fs::path find_module() {
    // Unlike /proc/self/exe this also names the program when it was started through the dynamic loader.
    const auto* program = reinterpret_cast<const char*>(getauxval(AT_EXECFN)); // NOLINT(performance-no-int-to-ptr)
    // Links are resolved, so the module is looked for beside the real program and not beside a
    // link to it.
    const fs::path beside = fs::canonical(program).parent_path();
    const fs::path installed = (beside / INSTALLED_MODULE_FOLDER).lexically_normal();
    // The program's own folder comes first and wins when both hold a module.
    for (const fs::path& folder : {beside, installed})
        if (fs::exists(folder / MODULE_FILE_NAME))
            return folder / MODULE_FILE_NAME;
    throw std::runtime_error(MODULE_FILE_NAME " is neither in " + beside.string() + " nor in " + installed.string());
}

// Why the absence of a finding cannot be trusted; empty when it can.
std::string failure_of(const outcome& scan) {
    // Asked first because it names the cause most exactly, and it counts even when the module
    // reported success.
    if (scan.file_error != 0)
        return std::generic_category().message(scan.file_error);
    if (scan.status == TALMIRON_OUT_OF_MEMORY)
        return "Out of memory";
    if (scan.status != TALMIRON_OK)
        return "Scan failed with status " + std::to_string(scan.status);
    return {};
}

void print_details(const outcome& scan) {
    for (const reported_url& url : scan.urls)
        std::cout << "  iframe: " << escaped(url.text) << '\n';
    if (scan.asked.empty())
        return;
    std::cout << "  rules:";
    for (const std::uint32_t number : scan.asked)
        std::cout << ' ' << number;
    std::cout << '\n';
}

// One run over the named paths, with its tally.
class scan_run {
public:
    // Keeps a reference to the command, which must outlive the run. The module is looked up and
    // the scanner built once for all paths; if that throws, nothing is scanned.
    explicit scan_run(const command_line& command) : command_(command), scanner_(find_module().string()) {}

    // A link that the user names is followed; one that is met in a folder is not.
    void visit(const fs::path& path) {
        // Errors are caught for each path, so the rest of a folder and the remaining arguments
        // still get their turn.
        try {
            if (fs::is_directory(path))
                walk(path);
            else
                scan_file(path);
        } catch (const fs::filesystem_error& error) {
            // Must stand before the general handler, which would catch this type as well. The
            // code's message leaves out the path, which report prints anyway.
            report(path, error.code().message(), "ERROR", errors_);
        } catch (const std::exception& error) {
            report(path, error.what(), "ERROR", errors_);
        }
    }

    [[nodiscard]] exit_code finish() const {
        std::cout << "Summary: " << clean_ << " clean, " << found_ << " found, " << suspicious_ << " suspicious, "
                  << errors_ << " failed";
        if (links_ > 0)
            std::cout << ", " << links_ << (links_ == 1 ? " link" : " links") << " skipped";
        // Flushed before the stream is tested, so that a full disk or closed pipe shows in time
        // for the exit code.
        std::cout << '\n' << std::flush;
        if (!std::cout)
            std::cerr << "talmiron-scan: the results could not be written\n";
        // A finding outranks errors and even lost output; a caller that sees 1 cannot conclude
        // that every file was scanned.
        if (found_ + suspicious_ > 0)
            return something_found;
        return errors_ > 0 || !std::cout ? trouble : all_clean;
    }

private:
    void walk(const fs::path& folder) {
        // The folder is read in full before anything in it is visited, and sorted because the
        // system promises no order. If reading fails, the exception reaches visit, which reports
        // the folder itself.
        std::vector<fs::directory_entry> entries(fs::directory_iterator(folder), {});
        std::sort(entries.begin(), entries.end());
        for (const fs::directory_entry& entry : entries) {
            // Taking the error here keeps is_symlink from throwing, which would end the whole
            // folder. The entry then counts as no link and goes to visit, where its trouble is
            // reported for it alone.
            std::error_code met_again_in_visit;
            if (entry.is_symlink(met_again_in_visit))
                ++links_;
            else
                visit(entry.path());
        }
    }

    void scan_file(const fs::path& path) {
        // A copy for each file, so that names set for one do not reach the next or the command.
        options chosen = command_.scan;
        chosen.name = path.filename();
        chosen.file_name = path;
        chosen.junk_in_blocks = false;
        const outcome scan = scanner_.scan(object::open(path), std::move(chosen));

        // A finding is reported even when the scan also failed. The failure matters only when
        // nothing was found, since then the silence proves little.
        if (scan.detected())
            report(path, scan.name, "FOUND", found_);
        else if (scan.suspicious())
            report(path, scan.name, "SUSPICIOUS", suspicious_);
        else if (const std::string failure = failure_of(scan); !failure.empty())
            report(path, failure, "ERROR", errors_);
        else
            report(path, "", "OK", clean_);
        if (command_.verbose)
            print_details(scan);
    }

    // The caller picks the tally, so each line printed is counted exactly once. An empty detail
    // drops its space: "a.html: OK".
    static void report(const fs::path& path, std::string_view detail, std::string_view verdict, std::size_t& tally) {
        std::cout << escaped(path.native()) << ": " << escaped(detail) << (detail.empty() ? "" : " ") << verdict
                  << '\n';
        ++tally;
    }

    const command_line& command_;
    scanner scanner_;
    std::size_t clean_ = 0;
    std::size_t found_ = 0;
    std::size_t suspicious_ = 0;
    std::size_t errors_ = 0;
    std::size_t links_ = 0;
};

exit_code run(std::span<const char* const> arguments) {
    try {
        const command_line command = parse_command_line(arguments);
        // Answered before the scanner is built, so the help works without the module.
        if (command.help) {
            std::cout << help_text;
            return all_clean;
        }
        scan_run scans(command);
        for (const std::string& path : command.paths)
            scans.visit(path);
        return scans.finish();
    } catch (const usage_error& error) {
        std::cerr << "talmiron-scan: " << escaped(error.what()) << "\nTry 'talmiron-scan --help'.\n";
    } catch (const std::exception& error) {
        std::cerr << "talmiron-scan: " << escaped(error.what()) << '\n';
    }
    return trouble;
}

} // namespace
} // namespace talmiron::stand_in

// Skips the program's name, and skips nothing if argc is 0, so the range never runs backwards.
int main(int argc, char** argv) {
    return talmiron::stand_in::run({argv + std::min(argc, 1), argv + argc});
}

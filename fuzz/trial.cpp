/*
 * Turns a fuzzer input into a scan and judges the module by how it copes. The object is scanned
 * once under a host that keeps its word and, if the input names a mishap, once more under a host
 * that fails in that single way. The first answer is the yardstick for the second: a hindered scan
 * may report failure, but if it reports success it must describe the same result. Both scans must
 * also give back all memory.
 */
#include "fuzz/trial.h"

#include <array>

namespace talmiron::fuzz {
namespace {

using stand_in::options;
using stand_in::outcome;

constexpr std::size_t header_size = 8;
constexpr std::uint32_t beyond_32_bits = 0xFFFFFF;

constexpr std::array<std::string_view, 4> origins = {"", "pdf", "swf", "chm"};
constexpr std::array<std::uint32_t, 6> level_flags = {SCAN_LEVEL_MINUS_1, SCAN_LEVEL_0, SCAN_LEVEL_1, 0,
                                                      SCAN_LEVEL_3,       SCAN_LEVEL_4};
// Counts on other_memory_contents staying the last enumerator; one added after it would never be
// drawn.
constexpr std::size_t mishap_count = static_cast<std::size_t>(mishap::other_memory_contents) + 1;

options with_mishap(const trial& tried) {
    options chosen = tried.sound;
    chosen.keep_refusing = tried.kind == mishap::lasting_refusal;
    // Reads keep_refusing, so it must follow the line above. Zero means that no call fails,
    // because the host counts calls from 1.
    chosen.refuse_allocation = tried.kind == mishap::one_refusal || chosen.keep_refusing ? tried.nth : 0;
    chosen.fail_read = tried.kind == mishap::failed_read ? tried.nth : 0;
    chosen.fail_seek = tried.kind == mishap::failed_seek ? tried.nth : 0;
    chosen.junk_in_blocks = tried.kind != mishap::other_memory_contents;
    return chosen;
}

// What must hold for any scan, given whether the host let the module down in it.
std::optional<std::string> fault_in(const outcome& scan, bool let_down) {
    if (scan.blocks_held != 0)
        return "memory was not given back";
    if (scan.status != TALMIRON_OK && !let_down)
        return "a scan failed for no reason";
    // Two truths are compared: a name without a finding is a fault, and so is a finding without a
    // name.
    if (scan.name.empty() == (scan.detected() || scan.suspicious()))
        return "the name does not go with the result";
    return std::nullopt;
}

} // namespace

trial read_trial(std::string_view input) {
    // Bytes past the end count as 0, so even an empty input decodes.
    const auto byte = [&](std::size_t at) -> std::uint32_t {
        return at < input.size() ? static_cast<std::uint8_t>(input[at]) : 0;
    };
    // The start is capped at the input's length, since substr throws when it lies beyond the end.
    trial read{input.substr(std::min(header_size, input.size())), {}};
    read.sound.scan_flags = level_flags[byte(0) % level_flags.size()];
    if (byte(2) & 2U)
        *read.sound.scan_flags |= SCAN_WIDE_NAME;
    read.sound.origin = stand_in::container_named(origins[byte(1) % origins.size()]);
    read.sound.name = byte(2) & 1U ? "object.js" : "object.html";
    read.kind = static_cast<mishap>(byte(3) % mishap_count);
    read.nth = byte(4) + 1;
    // Bytes 10 02 00 (hex) claim 0x210, or 528. All ones claim 4 GiB more than the true size,
    // which looks right again once cut to 32 bits.
    if (const std::uint32_t size = byte(5) | byte(6) << 8U | byte(7) << 16U; size != 0)
        read.sound.claimed_size = size == beyond_32_bits ? (1ULL << 32U) + read.bytes.size() : size;
    return read;
}

std::optional<std::string> misconduct(const stand_in::scanner& module, const trial& tried) {
    const outcome sound = module.scan(tried.bytes, tried.sound);
    if (auto fault = fault_in(sound, false); fault || tried.kind == mishap::none)
        return fault;

    const options chosen = with_mishap(tried);
    const outcome hindered = module.scan(tried.bytes, chosen);
    // Whether the mishap really struck. If the fifth read was to fail and only three were made,
    // the host let nobody down and a failure has no excuse.
    const bool let_down = hindered.refusals > 0 || (chosen.fail_read != 0 && hindered.reads >= chosen.fail_read) ||
                          (chosen.fail_seek != 0 && hindered.seeks >= chosen.fail_seek);
    if (hindered.status == TALMIRON_OK && describe(hindered) != describe(sound))
        return "the answer changed unannounced from " + describe(sound) + " to " + describe(hindered);
    return fault_in(hindered, let_down);
}

} // namespace talmiron::fuzz

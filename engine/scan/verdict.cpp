/*
 * Condenses an analysed document into a word of bits and translates that word into the result and
 * the name for the host. h3_set_generic_flags collects the bits from the report's detection class,
 * the content flags, the points and a table of heuristic flags. Several classes can be set
 * together, and name_verdict picks one by walking a chain in order of priority. The word is 0 when
 * analyse_html2 had nothing to judge; it then yields 0 and leaves detection_name untouched.
 */
#include "engine/scan/verdict.h"

#include "engine/hits/hit_list.h"

namespace talmiron {
namespace {

// These two share the word with the class bits, which is possible because verdict_bit yields
// nothing for classes 0 and 1.
constexpr std::uint32_t verdict_content = 0x1;
constexpr std::uint32_t verdict_points = 0x2;

// Classes 0 and 1 name nothing, and a word has no bit for a class above 25.
constexpr std::uint32_t verdict_bit(detection detection_class) {
    // The range is tested before the shift, as shifting a 32-bit value by 32 or more is undefined.
    // Class 5 gives 0x20, and a class outside the range gives 0, which changes nothing when it is
    // or-ed in.
    const std::size_t bit = index_of(detection_class);
    return within(bit, index_of(detection::embedded_object), index_of(detection::scrambled_script)) ? 1U << bit : 0;
}

// Heuristic flags that name a detection on their own.
struct naming_flags {
    detection detection_class;
    // Index into doc.heuristic_flags. The table goes up to 26, so that array needs at least 27
    // words.
    std::size_t word;
    // One common bit is enough. For packed_script in word 14, the mask 0x100101 fits when bit 0, 8
    // or 20 is set.
    std::uint32_t mask;
};

// clang-format off
constexpr naming_flags flag_detections[] = {
    {detection::embedded_object, 3, 0x4},
    {detection::embedded_object, 8, 0x40000},
    {detection::embedded_object, 11, 0x100},
    {detection::embedded_object, 13, 0x800000},
    {detection::embedded_object, 14, 0x10000},
    {detection::embedded_object, 26, 0x100},
    {detection::escaped_payload, 3, 0x600000},
    {detection::hostile_call, 4, 0x4000},
    {detection::packed_script, 6, 0x40000000},
    {detection::packed_script, 8, 0x38000000},
    {detection::packed_script, 9, 0x800},
    {detection::packed_script, 11, 0xC000000},
    {detection::packed_script, 12, 0x1004040},
    {detection::packed_script, 13, 0x400000},
    {detection::packed_script, 14, 0x100101},
    {detection::packed_script, 15, 0x70200000},
    {detection::packed_script, 16, 0xBB90},
    {detection::packed_script, 18, 0x21100004},
    {detection::packed_script, 19, 0x4000000},
    {detection::packed_script, 20, 0x40},
    {detection::escaped_block, 5, 0x80002000},
    {detection::escaped_block, 10, 0x6000},
    {detection::escaped_block, 13, 0x80000000},
    {detection::tamperer, 5, 0x1},
    {detection::intruder, 6, 0x4800},
    {detection::intruder, 8, 0x18C000},
    {detection::intruder, 9, 0x510},
    {detection::intruder, 10, 0x1C30},
    {detection::intruder, 11, 0x400000},
    {detection::intruder, 12, 0x2004},
    {detection::intruder, 13, 0x2A1A1010},
    {detection::intruder, 14, 0x82008000},
    {detection::intruder, 15, 0x1000110},
    {detection::intruder, 16, 0x81900064},
    {detection::intruder, 17, 0x40020840},
    {detection::intruder, 18, 0x2000030},
    {detection::intruder, 19, 0x10006022},
    {detection::intruder, 22, 0x8004000},
    {detection::file_writer, 5, 0x10000000},
    {detection::file_writer, 11, 0x20},
    {detection::scripted_downloader, 0, 0x800},
    {detection::scripted_downloader, 7, 0x4004},
    {detection::scripted_downloader, 8, 0x40000000},
    {detection::suspect_redirect, 7, 0x40000},
    {detection::suspect_redirect, 8, 0x8000},
    {detection::suspect_redirect, 11, 0x1},
    {detection::suspect_redirect, 12, 0x10},
    {detection::injected, 14, 0x10200000},
    {detection::injected, 15, 0x40},
    {detection::flash_script, 22, 0x800},
    {detection::shape_match, 18, 0x100},
};
// clang-format on

struct verdict_step {
    // The place in the chain sets the priority, not the number of the class. escaped_payload and
    // escaped_block share the name 1360 but stand on either side of packed_script: together with
    // it, the first still yields 1360, while the second gives way to 1355.
    detection detection_class;
    flat_id name;
};

// By priority.
// clang-format off
constexpr verdict_step verdict_chain[] = {
    {detection::attack_page, 1352},
    {detection::packed_page, 1353},
    {detection::embedded_object, 1357},
    {detection::escaped_payload, 1360},
    {detection::attack_code, 1358},
    {detection::hostile_call, 1359},
    {detection::packed_script, 1355},
    {detection::escaped_block, 1360},
    {detection::tamperer, 1361},
    {detection::anomalous_a, 1362},
    {detection::abnormal_b, 1363},
    {detection::intruder, 1364},
    {detection::deceptive_link, 1367},
    {detection::file_writer, 1365},
    {detection::injected, 1366},
    {detection::scripted_downloader, 1356},
    {detection::suspect_redirect, 1354},
    {detection::pdf_script, 1493},
    {detection::flash_script, 1494},
    {detection::shape_match, 1886},
    {detection::anomalous_c, 1885},
    {detection::exploit_kit, 2402},
    {detection::pdf_script_chain, 2424},
    {detection::scrambled_script, 2468},
};
// clang-format on

constexpr flat_id suspicious_name = 1368;

} // namespace

verdict_flags h3_set_generic_flags(const html_tree& doc) {
    // The class from the report is taken before the whitelist is asked, so a whitelisted document
    // can still be detected through it.
    verdict_flags flags = verdict_bit(html_report_gen_detection(doc));
    if (doc.content_flags != 0)
        flags |= verdict_content;
    // Points count only from level 1 up. A document with enough of them is marked at the default
    // level 2, but not when the host asks for level 0 or -1.
    if (doc.points >= full_points && doc.heuristic_level >= 1)
        flags |= verdict_points;
    // The whitelist holds back just this table. The loop runs on after a hit, because the choice
    // between classes is left to name_verdict.
    if (!is_whitelisted(doc))
        for (const auto& [detection_class, word, mask] : flag_detections)
            if (doc.heuristic_flags[word] & mask)
                flags |= verdict_bit(detection_class);
    return flags;
}

// No size comes with detection_name, so the caller must provide room for the longest name in the
// chain. It must also clear the buffer beforehand if it wants to find the end of the name.
std::uint32_t name_verdict(verdict_flags flags, const h3_engine& engine, char* detection_name) {
    const std::uint32_t content = flags & verdict_content ? RESULT_CONTENT : 0;
    for (const auto& [detection_class, name] : verdict_chain) {
        if (flags & verdict_bit(detection_class)) {
            std::ranges::copy(flat_text(engine, name), detection_name);
            return content | RESULT_DETECTED;
        }
    }
    // Reached only when no class bit was set, so a detection takes precedence over points. The
    // word 0x3 gives content and suspicious, 0x23 gives content and detected, and 0x1 gives
    // content alone.
    if (flags & verdict_points) {
        std::ranges::copy(flat_text(engine, suspicious_name), detection_name);
        return content | RESULT_SUSPICIOUS;
    }
    return content;
}

} // namespace talmiron

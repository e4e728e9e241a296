// What the tests of the module's insides share. They are linked with the synthetic rule data, in which every keyword
// has its own token, so a test spells keywords by number: "<script>" + kw({11, 12}) + flat({30}).
#pragma once

#include <string>
#include <vector>

#include "host/host.h"
#include "host/scanner.h"
#include "html/document/scan.h"

namespace talmiron::test {

// The keywords' texts, one after the other with nothing in between.
std::string kw(tree_ids ids);
std::string flat(flat_ids keywords);

// Bytes that hold no keyword and that no decoder changes.
std::string filler(std::size_t size);
// The text, lengthened with filler to `size` bytes.
std::string padded(std::string text, std::size_t size);

const h3_engine& engine();

// The module with the synthetic data, for whole objects.
const stand_in::scanner& scanner();

// A session with the stand-in host, and a pool on it.
struct workspace {
    explicit workspace(stand_in::options options = {});
    ~workspace();

    stand_in::session session;
    host_link host;
    sm_pool pool;
};

// A normalised and parsed document on which no analysis has run. Its size is the text's, unless the options claim one.
struct page : workspace {
    explicit page(std::string html, stand_in::options options = {}, std::uint32_t parse_flags = parse_found_html);

    bool has_hit(std::uint32_t hit_id) const;
    bool has_flag(std::size_t word, std::uint32_t mask) const;
    std::vector<std::uint32_t> hit_ids() const;

    std::string buffer;
    html_tree& doc;
    const scan s;
};

inline page script_file(std::string text, stand_in::options options = {}) {
    return page(std::move(text), std::move(options), parse_as_script);
}

} // namespace talmiron::test

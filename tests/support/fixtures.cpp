/*
 * Builds the inputs and parsed documents that tests work on. Keyword numbers become text through a
 * vocabulary lookup, and a page normalises and parses its own buffer in the pool of its workspace.
 * Each workspace has its own session, but all sessions share one host and all pages one engine,
 * both created on first use.
 */
#include "tests/support/fixtures.h"

#include <stdexcept>

#include "engine/hits/hit_list.h"
#include "html/document/parser.h"
#include "html/text/normalisers.h"

namespace talmiron::test {
namespace {

// Sessions are built from this call, so the host is complete before the static session in engine()
// and is destroyed after it.
stand_in::host& the_host() {
    static stand_in::host host;
    return host;
}

std::string texts(std::span<const keyword_list_entry> vocabulary, list_of<std::uint16_t> numbers) {
    std::string joined;
    for (const std::uint16_t number : numbers) {
        const auto entry = std::ranges::find(vocabulary, number, &keyword_list_entry::id);
        if (entry == vocabulary.end())
            throw std::invalid_argument("no keyword " + std::to_string(number));
        // Scratch space as long as the stored form; only the returned text is appended.
        std::string plain(entry->stored.size(), '\0');
        joined += strnDecryptH3(entry->stored, plain.data());
    }
    return joined;
}

html_tree& parse(std::string& buffer, std::uint32_t flags, workspace& space) {
    text_buffer text{buffer.data(), buffer.size()};
    detecting_normalizer(text);
    html_tree* doc = htmlh_create_tree(engine(), text, buffer.size(), flags, space.pool);
    if (!doc)
        throw std::runtime_error("no document");
    const stand_in::options& options = space.session.settings;
    doc->object_name = options.name;
    // The normaliser gets a view, not the string, so buffer.size() is still the length of the
    // original text here.
    doc->object_size = options.claimed_size.value_or(buffer.size());
    doc->heuristic_level = static_cast<std::int8_t>(options.level);
    return *doc;
}

} // namespace

std::string kw(tree_ids ids) {
    return texts(tree_vocabulary, ids);
}

std::string flat(flat_ids keywords) {
    return texts(flat_vocabulary, keywords);
}

std::string filler(std::size_t size) {
    return padded({}, size);
}

std::string padded(std::string text, std::size_t size) {
    // Without this check resize would cut the text. With size 5, "abc" becomes "abc--"; an equal
    // length passes unchanged.
    if (text.size() > size)
        throw std::invalid_argument("the text is already longer");
    text.resize(size, '-');
    return text;
}

const h3_engine& engine() {
    static stand_in::session session(the_host());
    static error_code error;
    static const h3_engine* const instance = h3init(session.handle(), session.ctx(), error);
    return *instance;
}

const stand_in::scanner& scanner() {
    static const stand_in::scanner instance(SYNTHETIC_MODULE);
    return instance;
}

workspace::workspace(stand_in::options options)
    : session(the_host(), {}, std::move(options)), host(link_host(session.handle(), session.ctx())), pool{&host} {}

workspace::~workspace() {
    // Runs before the members are destroyed, so the pool's host and session still exist.
    smdone(pool);
}

// The base comes first because parse needs its pool and settings; buffer must precede doc, which
// is parsed from it.
page::page(std::string html, stand_in::options options, std::uint32_t parse_flags)
    : workspace(std::move(options)), buffer(std::move(html)),
      doc(parse(buffer, parse_flags, *this)), s{host, engine(), pool, doc} {}

bool page::has_hit(std::uint32_t hit_id) const {
    return html_has_hit(doc, hit_id);
}

bool page::has_flag(std::size_t word, std::uint32_t mask) const {
    // One shared bit is enough: mask 6 matches a word of 2. A word index out of range throws.
    return (doc.heuristic_flags.at(word) & mask) != 0;
}

std::vector<std::uint32_t> page::hit_ids() const {
    std::vector<std::uint32_t> ids;
    for (const html_hit& hit : hits(doc))
        ids.push_back(hit.hit_id);
    return ids;
}

} // namespace talmiron::test

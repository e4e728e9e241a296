#include "html/analysis/body_probe.h"

#include "html/analysis/tag_terms.h"
#include "html/document/needle_search.h"

namespace talmiron {
namespace {

constexpr std::size_t longest_probe = 999;
// The keywords can make a probe ten times as long as its tag, and quoted ids that run on past their tags make probes
// of the longest kind that overlap. Batches bound the memory of the search, some 18 bytes for each byte of probe, and
// a flood of bodies still costs only a few dozen passes over the scripts.
constexpr std::size_t probes_per_batch = 8192;
constexpr std::size_t probe_bytes_per_batch = std::size_t{1} << 20;

struct probe_frame {
    string_view opening, closing;

    std::size_t size_around(string_view id) const {
        return std::min(opening.size() + id.size() + closing.size(), longest_probe);
    }

    string_view write_around(string_view id, char* output) const {
        std::size_t size = 0;
        for (const string_view whole : {opening, id, closing}) {
            const string_view part = head(whole, longest_probe - size);
            std::ranges::copy(part, output + size);
            size += part.size();
        }
        return {output, size};
    }
};

// Each script that contains the keyword, from its first match on.
std::span<const string_view> scripts_from(const scan& s, flat_id k) {
    const std::span<string_view> texts = make_array<string_view>(s.pool, htmlh_count_tags(s.doc, tag::script));
    std::size_t count = 0;
    for (const html_object& script : opening_objects(s.doc, tag::script))
        if (const position at = find_flat(s, script.inner_text, k); at != not_found && count < texts.size())
            texts[count++] = tail(script.inner_text, at);
    return texts.first(count);
}

// The needles come in holding ids, and are turned into their probes.
bool a_probe_occurs(const scan& s, const probe_frame& frame, std::span<needle> needles,
                    std::span<const string_view> scripts) {
    std::size_t size = 0;
    for (const needle& id : needles)
        size += frame.size_around(id.text);
    const temporary_block block(s.host, size);
    char* output = block.bytes();
    if (!output)
        return false;
    for (needle& probe : needles) {
        probe.text = frame.write_around(probe.text, output);
        output += probe.text.size();
    }
    return find_needles(s.host, needles, scripts) &&
           std::ranges::any_of(needles, [](const needle& probe) { return probe.first_haystack != not_found; });
}

bool has_id(const html_object& body) {
    return has_attributes(body, {attribute::id});
}

} // namespace

bool a_script_holds_a_body_id(const scan& s, flat_id opening, flat_id closing) {
    const probe_frame frame{flat_text(s.engine, opening), flat_text(s.engine, closing)};
    const auto bodies = opening_objects(s.doc, tag::body);
    auto ids_left = static_cast<std::size_t>(std::ranges::count_if(bodies, has_id));
    if (ids_left == 0 || !present(frame.opening) || !present(frame.closing) || lacks_tags(s, {tag::script}))
        return false;

    const std::span<const string_view> scripts = scripts_from(s, opening);
    if (scripts.empty())
        return false;
    const std::span<needle> batch = make_array<needle>(s.pool, std::min(ids_left, probes_per_batch));
    if (batch.empty())
        return false;

    std::size_t count = 0;
    std::size_t bytes = 0;
    for (const html_object& body : bodies) {
        if (!has_id(body))
            continue;
        batch[count++] = {attribute_text(body, attribute::id)};
        bytes += frame.size_around(batch[count - 1].text);
        if (--ids_left == 0 || count == batch.size() || bytes >= probe_bytes_per_batch) {
            if (a_probe_occurs(s, frame, batch.first(count), scripts))
                return true;
            count = bytes = 0;
        }
    }
    return false;
}

} // namespace talmiron

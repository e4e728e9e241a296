/*
 * Finds out whether script text mentions the id of an element that passes a caller's test. The ids
 * are gathered into pool memory and searched for all together, and the two public searches differ
 * in the texts they hand over: the joined script or its snippets. A separate count covers tags by
 * their attributes.
 */
#include "script/terms/element_terms.h"

#include "html/document/needle_search.h"

namespace talmiron {
namespace {

std::span<needle> element_ids(const scan& s, element_test* test) {
    const auto qualifies = [&](const html_object& object) {
        return has_attributes(object, {attribute::id}) && test(s, object);
    };
    const auto count = static_cast<std::size_t>(std::ranges::count_if(objects(s.doc), qualifies));
    const std::span ids = count > 0 ? make_array<needle>(s.pool, count) : std::span<needle>{};
    const html_object* object = s.doc.object_chain;
    // Ends when the ids are full, not at the end of the chain. The object stays non-null until
    // then only if the test answers the same here as in the count above.
    for (auto id = ids.begin(); id != ids.end(); object = object->next)
        if (qualifies(*object))
            id++->text = attribute_text(*object, attribute::id);
    return ids;
}

string_view text_holding_first_found(const scan& s, std::span<needle> ids, std::span<const string_view> texts) {
    if (ids.empty() || !find_needles(s.host, ids, texts))
        return {};
    // The order of the ids decides, not that of the texts: if the first id is found in text 3 and
    // the second in text 0, the answer is text 3.
    for (const needle& id : ids)
        if (id.first_haystack != not_found)
            return texts[id.first_haystack];
    return {};
}

} // namespace

std::size_t count_elements_with(const scan& s, list_of<attribute> names) {
    return static_cast<std::size_t>(std::ranges::count_if(
        objects(s.doc), [&](const html_object& object) { return has_attributes(object, names); }));
}

bool script_names_element(const scan& s, element_test* test) {
    const string_view texts[] = {script_text(s)};
    return present(text_holding_first_found(s, element_ids(s, test), texts));
}

string_view snippet_naming_element(const scan& s, element_test* test) {
    const std::span ids = element_ids(s, test);
    if (ids.empty())
        return {};
    const std::span texts = make_array<string_view>(s.pool, snippet_count(s));
    const script_record* snippet = s.doc.script_list;
    // Relies on snippet_count being no larger than the number of records in the list.
    for (string_view& text : texts) {
        text = snippet->text;
        snippet = snippet->next;
    }
    return text_holding_first_found(s, ids, texts);
}

} // namespace talmiron

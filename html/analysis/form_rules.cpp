#include "html/analysis/analyses.h"
#include "html/analysis/tag_terms.h"

namespace talmiron {
namespace {

// A script can fetch its payload from such a field, where the script rules do not see it.
bool is_hidden_store(const html_object& textarea) {
    return textarea.style_invisible && is_tag(textarea.next, tag::textarea);
}

// What the page around such a field must look like. The script text is not final yet, so it is searched afresh rather
// than through the answers that the document remembers.
bool may_hide_a_store(const scan& s) {
    return present(script_text(s)) && has_tags(s, {tag::script, tag::div}) &&
           lacks_tags(s, {tag::a, tag::title, tag::style, tag::font, tag::meta, tag::table, tag::img, tag::br, tag::p,
                          tag::link, tag::form, tag::iframe}) &&
           htmlh_count_tags(s.doc, tag::html) <= 3 && contains_none(s, script_text(s), {2016, 2017});
}

bool is_long_store(const scan& s, const html_object& input) {
    return attribute_text(input, attribute::value).size() > 100 && has_attributes(input, {attribute::id}) &&
           equals(s, attribute_text(input, attribute::type), 80);
}

// The script text is final by now, so the document remembers these answers.
bool may_load_a_long_store(const scan& s) {
    return has_tags(s, {tag::script}) &&
           lacks_tags(s, {tag::a, tag::tr, tag::br, tag::form, tag::meta, tag::img, tag::style, tag::title, tag::link,
                          tag::button, tag::span}) &&
           has_flat(s, {1667}) && lacks_flat(s, {2541, 2542, 2540});
}

} // namespace

void check_textareas(const scan& s) {
    std::optional<bool> page_fits; // the same for every field, and costly
    const auto page_may_hide_a_store = [&] {
        if (!page_fits)
            page_fits = may_hide_a_store(s);
        return *page_fits;
    };

    for (const html_object& textarea : opening_objects(s.doc, tag::textarea)) {
        if (!has_attributes(textarea, {attribute::style, attribute::id}))
            continue;

        // The host is asked once for each field that would set the bit.
        if (is_hidden_store(textarea) && page_may_hide_a_store() && switched_on(s, 35))
            set_flag(s, 20, 0x40);

        const string_view text = textarea.inner_text;
        if (has_tags(s, {tag::script}) && text.size() >= 3 && contains(s, style_of(textarea), 343) &&
            contains_any(s, style_of(textarea), {32, 33})) {
            set_flag(s, 8, 0x400);
            if (contains_any(s, text, {26, 455, 535, 456}) && !contains(s, text, 1227))
                set_flag(s, 9, 0x800);
        }
    }
}

void check_options(const scan& s) {
    if (an_opening_tag_contains_any(s, tag::option, attribute::value, {507}))
        set_flag(s, 11, 0x20);
}

void check_inputs(const scan& s) {
    for (const html_object& input : opening_objects(s.doc, tag::input)) {
        const string_view type = attribute_text(input, attribute::type);
        const string_view value = attribute_text(input, attribute::value);
        if (level(s, 2) && type.size() == 6 && begins_with(s, type, 353) &&
            (begins_with(s, value, 58) || begins_with(s, value, 59))) {
            set_flag(s, 0, 0x1);
            const string_view style = style_of(input);
            if (contains_all(s, style, {354, 355, 356}) && contains_any(s, style, {60, 61}) &&
                contains_any(s, style, {62, 63}) && contains_any(s, style, {64, 65}))
                set_flag(s, 0, 0x2);
        }

        // Each such field adds the hit again, which asks the host again.
        if (is_long_store(s, input) && may_load_a_long_store(s))
            add_detection(s, 142, detection::packed_script);
    }
}

} // namespace talmiron

#include "html/analysis/analyses.h"
#include "html/analysis/tag_terms.h"

namespace talmiron {
namespace {

// Servers of different lengths are not compared byte by byte, so the link's own length bounds the cost.
bool leads_elsewhere(const url_object& link, const url_object& other) {
    return is_one_of(link.scheme, {scheme::http, scheme::https}) && present(link.server) && present(other.server) &&
           link.server != other.server;
}

bool wraps_a_table_with_a_link(const html_object& a) {
    return is_opening(a.next, tag::table) && is_opening(after(&a, 2), tag::tr) && is_opening(after(&a, 3), tag::td) &&
           is_opening(after(&a, 4), tag::a);
}

bool wraps_an_input(const html_object& a) {
    return is_tag(a.next, tag::input) && is_closing(after(&a, 2), tag::a);
}

void judge_link(const scan& s, const html_object& a, const url_object& form_action) {
    const url_object& link = url_of(a, attribute::href);

    if (level(s, 2) && wraps_a_table_with_a_link(a) && leads_elsewhere(link, url_of(*after(&a, 4), attribute::href)))
        add_evidence(s, 168, detection::deceptive_link, 79);

    if (level(s, 3) && is_tag(a.next, tag::iframe) && link.value.size() > 2)
        add_evidence(s, 169, detection::deceptive_link, 20);

    if (level(s, 2) && wraps_an_input(a) && leads_elsewhere(link, form_action))
        add_evidence(s, 170, detection::deceptive_link, 49);
}

} // namespace

void analyze_a_tags(const scan& s) {
    // That of the last form opened, closed since or not, until an image comes.
    const url_object* form_action = &no_url;
    for (const html_object& object : objects(s.doc)) {
        if (is_opening(&object, tag::a))
            judge_link(s, object, *form_action);
        else if (is_opening(&object, tag::form))
            form_action = &url_of(object, attribute::action);
        else if (is_tag(&object, tag::img))
            form_action = &no_url;
    }
}

} // namespace talmiron

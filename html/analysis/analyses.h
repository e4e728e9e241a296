// The steps of the pipeline. Each reports only through the document's hits and flags, and takes about linear time
// whatever the document is made of.
#pragma once

#include "html/document/scan.h"

namespace talmiron {

// Fills the content flags, which tell the host that a page can do more than show text.
void note_active_content(const scan& s);

// Rules about one kind of tag. They judge its opening tags, except where a rule asks for closing ones: the runs of
// tags that the parser does not know, and the end of the page.
void check_spans(const scan& s);
void check_textareas(const scan& s);
void check_metas(const scan& s);
void check_embeds(const scan& s);
void check_bodies(const scan& s);
void check_script_elements(const scan& s); // after the script analysis
void check_applets(const scan& s);
void check_nameless_tags(const scan& s);
void check_style_elements(const scan& s);
void check_html_tags(const scan& s);
void check_options(const scan& s);
void check_inputs(const scan& s); // after the script analysis
void check_images(const scan& s);

// These three as well. The last also fills the URL report.
void analyze_a_tags(const scan& s);
void analyze_objects(const scan& s);
void analyze_iframes(const scan& s);

// Removes the comments from the joined style text, and fills the style keyword hits.
void analyze_styles(const scan& s);
void analyze_urls(const scan& s);

// What stands before and after the page proper, and long runs of iframes. After the script and URL analyses.
void check_document_order(const scan& s);

} // namespace talmiron

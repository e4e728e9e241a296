// Every function here that answers a truth value answers false when the pool fails.
#include "html/document/parser.h"

#include <utility>

#include "html/document/attributes.h"
#include "html/document/parse_scratch.h"
#include "html/document/tag_names.h"
#include "html/text/decoders.h"

namespace talmiron {
namespace {

// Makes an object at the end of two lists at once, the chain of all objects and the list of those
// with its tag. The tails kept in the scratch spare a walk to the end, so the cost per object
// stays constant however long the document is.
html_object* add_object(html_parse_scratch& scratch, tag id, bool closing, position start, position end) {
    auto* object = make<html_object>(scratch.pool);
    if (!object)
        return nullptr;
    object->tag_id = id;
    object->is_closing = closing;
    object->start_offset = static_cast<std::uint32_t>(start);
    object->end_offset = static_cast<std::uint32_t>(end);
    object->width = object->height = -1; // as for absent attributes

    html_tree& doc = scratch.doc;
    // The exchange hands back the old tail as the predecessor and makes the new object the tail.
    // Without a predecessor the object is the first one, so the head of the list is set instead of
    // a neighbour's link.
    object->prev = std::exchange(scratch.last_object, object);
    (object->prev ? object->prev->next : doc.object_chain) = object;
    object->prev_same_tag = std::exchange(scratch.tag_tails[index_of(id)], object);
    (object->prev_same_tag ? object->prev_same_tag->next_same_tag : doc.tag_lists[index_of(id)]) = object;
    ++doc.node_count;
    ++doc.tag_counts[index_of(id)];
    return object;
}

bool htmlh_create_html_object(html_parse_scratch& scratch, position start, position end, bool closing, tag_name name) {
    html_object* object = add_object(scratch, name.id, closing, start, end);
    if (!object)
        return false;
    object->tag_text = slice(scratch.text, start, end);
    // Behind the name stands the space or '>' that read_tag_name demanded, so the index lies
    // within the tag. For an opening tag named "a" it is 1 + 1 = 2, for the closing one 2 + 1 = 3.
    const bool has_attributes = object->tag_text[(closing ? 2 : 1) + name.length] == ' ';
    return !has_attributes || extract_attributes(scratch, *object, name.length);
}

// Only a known name is worth a search for the '>', and the walk goes on behind it, so no byte is searched twice.
// Comments, CDATA sections and server-side blocks have no such name: the tags inside them count like any others.
bool walk_tags(html_parse_scratch& scratch) {
    const string_view text = scratch.text;
    for (position at = text.find('<'); at != not_found; at = text.find('<', at + 1)) {
        const char first = byte_at(text, at + 1);
        const bool closing = first == '/';
        if (!closing && !is_letter(first))
            continue;
        const position name_start = at + (closing ? 2 : 1);
        const auto name = read_tag_name(tail(text, name_start));
        if (!name)
            continue;
        const position name_end = name_start + name->length;
        // Quotes are not looked at: a '>' inside an attribute value ends the tag too.
        const position last = text[name_end] == '>' ? name_end : text.find('>', name_end);
        // With no '>' in the rest of the text, no later tag can be complete either. Going on would
        // search the same rest again for each '<'.
        if (last == not_found)
            break;
        if (!htmlh_create_html_object(scratch, at, last + 1, closing, *name))
            return false;
        at = last;
    }
    return true;
}

// Stands in for the walk when the whole input is a script. Two objects without text of their own,
// at offset 0 and at `length`, let htmlh_extract_element_texts take what lies between them as the
// text of one script element.
bool wrap_in_script_tags(html_parse_scratch& scratch, std::size_t length) {
    return add_object(scratch, tag::script, false, 0, 0) && add_object(scratch, tag::script, true, length, length);
}

// An element's text ends at the next tag of its kind, even if that is an opening one.
bool htmlh_extract_element_texts(html_parse_scratch& scratch, tag id) {
    for (html_object& object : linked<html_object, &html_object::next_same_tag>{scratch.doc.tag_lists[index_of(id)]}) {
        if (object.is_closing)
            continue;
        // With an opening script tag at 0 to 8 and the closing one starting at 9, the text is the
        // single byte at 8. The last tag of its kind has no successor, so its text runs to the end
        // of the buffer.
        const position end = object.next_same_tag ? object.next_same_tag->start_offset : scratch.text.size();
        object.inner_text = slice(scratch.text, object.end_offset, end);
        if (id == tag::script && !add_script_record(scratch, object, script_kind::element, object.inner_text,
                                                    attribute_text(object, attribute::language)))
            return false;
        if (id == tag::style && !add_style_record(scratch, object, style_kind::element, object.inner_text))
            return false;
    }
    return true;
}

// Leaves `joined` absent when there is no text.
template <class Record>
bool join_texts(const Record* first, text_buffer& joined, sm_pool& pool) {
    const linked<const Record, &Record::next> records{first};
    // The sizes are added up first, so that one block from the pool holds all the texts. They are
    // joined without a separator.
    std::size_t size = 0;
    for (const Record& record : records)
        size += record.text.size();
    if (size == 0)
        return true;

    auto* out = static_cast<char*>(take_bytes(pool, size + 1));
    if (!out)
        return false;
    // The size leaves out the NUL that is written behind the last text.
    joined = {out, size};
    for (const Record& record : records)
        out = std::ranges::copy(record.text, out).out;
    *out = '\0';
    return true;
}

} // namespace

html_tree* htmlh_create_tree(const h3_engine& engine, string_view text, std::size_t length, std::uint32_t flags,
                             sm_pool& pool) {
    auto* doc = make<html_tree>(pool);
    if (!doc)
        return nullptr;
    doc->parse_flags = flags;
    doc->is_script_file = (flags & parse_as_script) != 0;

    html_parse_scratch scratch{engine, pool, *doc, text};
    if (!(doc->is_script_file ? wrap_in_script_tags(scratch, length) : walk_tags(scratch)))
        return nullptr;
    // Needs the finished tag lists, since an element's text ends where the next object of its tag
    // starts. A textarea gets its inner text but no record.
    for (const tag id : {tag::script, tag::style, tag::textarea})
        if (!htmlh_extract_element_texts(scratch, id))
            return nullptr;
    if (!join_texts(doc->script_list, doc->script_text, pool) || !join_texts(doc->style_list, doc->style_text, pool))
        return nullptr;
    // Decodes the joined copy, so the records and the objects' inner texts, which are views of the
    // scan buffer, keep their bytes.
    htmlh_decode_html(doc->script_text);
    return doc;
}

} // namespace talmiron

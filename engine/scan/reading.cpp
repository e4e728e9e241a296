/*
 * Decides how much of an object to read and fetches those bytes through the host's functions.
 * get_scanbuffer_size picks one of three sizes from the object's size, its head and, if need be,
 * its tail, and read_beginning fills a pool buffer of that size. Each read seeks to the start
 * first, so read_document can read the same object a second time into a buffer of its own.
 */
#include "engine/scan/reading.h"

#include <array>
#include <limits>

#include "html/text/measures.h"
#include "html/text/normalisers.h"

namespace talmiron {
namespace {

constexpr std::uint32_t usual_buffer_size = 102'400;
// For an object that opens with an escaped payload.
constexpr std::uint32_t payload_buffer_size = 552'960;
// For an object that can be read whole and may have had something appended.
constexpr std::uint32_t largest_buffer_size = 1'228'800;

constexpr std::size_t examined_tail_size = 599;

// Works on a copy, since the view is the host's and the normaliser changes text in place. The
// array's extra byte stays zero and ends the text. A tail of 599 bytes or fewer is not examined.
bool ends_with_active_content(string_view tail_view) {
    if (tail_view.size() <= examined_tail_size)
        return false;
    std::array<char, examined_tail_size + 1> bytes{};
    std::ranges::copy(tail(tail_view, tail_view.size() - examined_tail_size), bytes.begin());
    text_buffer text{bytes.data(), examined_tail_size};
    detecting_normalizer(text);
    return contains(text, "iframe") || contains(text, "script");
}

} // namespace

string_view get_view(const host_link& host, void* object_info_handle, host_view which) {
    std::uint64_t size = 0;
    const std::uint8_t* bytes = host.object_info.get_view(object_info_handle, which, &size);
    // Where size_t has 32 bits, a larger size would be cut down by the cast below, so the view
    // counts as absent.
    if (!bytes || size > std::numeric_limits<std::size_t>::max())
        return {};
    return {reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)};
}

std::uint32_t get_scanbuffer_size(const host_link& host, void* object_info_handle, string_view head_view,
                                  std::uint64_t object_size) {
    if (object_size <= usual_buffer_size)
        return usual_buffer_size;
    // This test comes before the one on size, so such an object gets 552,960 bytes whatever its
    // tail holds. Otherwise an object of 1,000,000 bytes with "iframe" near its end is read whole,
    // while one of 2,000,000 gets 102,400 and its tail is never fetched.
    if (strsizestr(head_view, "unescape", 20) != not_found)
        return payload_buffer_size;
    if (object_size < largest_buffer_size &&
        ends_with_active_content(get_view(host, object_info_handle, HOST_VIEW_TAIL)))
        return largest_buffer_size;
    return usual_buffer_size;
}

text_buffer read_beginning(sm_pool& pool, void* object_info_handle, std::uint32_t count) {
    // One byte more than is read, so that the NUL fits even when the host delivers all of count.
    auto* buffer = static_cast<char*>(smmalloc(pool, count + 1));
    if (!buffer)
        return {};

    host_link& host = *pool.host;
    std::uint32_t stream = 0;
    std::uint64_t done = 0;
    host.object_info.get_stream(object_info_handle, &stream);
    if (host.services.seek(host.handle, host.ctx, stream, 0, 0) == -1 ||
        host.services.read(host.handle, host.ctx, stream, buffer, count, &done) == -1) {
        host.status = TALMIRON_HOST_FAULT;
        return {};
    }
    // Capped at count, so that a larger figure from the host cannot put the NUL outside the
    // buffer.
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(done, count));
    buffer[size] = '\0';
    return {buffer, size};
}

void h3_replace_zero_bytes(text_buffer& text) {
    for (char& c : std::span(text.data, text.size))
        c = c == '\0' ? '\x01' : to_lower(c);
}

} // namespace talmiron

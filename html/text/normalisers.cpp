#include "html/text/normalisers.h"

#include "engine/base/words.h"
#include "html/text/decoders.h"
#include "html/text/rewriter.h"

#include <array>
#include <bit>
#include <cstring>

namespace talmiron {
namespace {

// White space comes at places that no processor can predict, so the normalisers are state machines that never branch
// on a byte. The state is what was written last. Each byte has a 32-bit row, made of one 8-bit step for each state and
// the byte to write; a state is the shift that brings its step down.
enum state : std::uint8_t { after_text = 0, after_space = 8, after_line_feed = 16 };
constexpr unsigned output_shift = 24;

// A step is the next state and these bits.
constexpr unsigned state_mask = 0x1f;
constexpr unsigned keep_bit = 0x20;
constexpr unsigned overwrite_bit = 0x40;

using machine = std::array<std::uint32_t, 256>;

constexpr std::uint32_t row(char output, unsigned from_text, unsigned from_space, unsigned from_line_feed) {
    return from_text << after_text | from_space << after_space | from_line_feed << after_line_feed |
           std::uint32_t{byte_value(output)} << output_shift;
}

constexpr std::uint32_t text_row(char c) {
    return row(to_lower(c), keep_bit | after_text, keep_bit | after_text, keep_bit | after_text);
}
constexpr std::uint32_t space_row = row(' ', keep_bit | after_space, after_space, after_line_feed);
constexpr std::uint32_t line_feed_row =
    row('\n', keep_bit | after_line_feed, overwrite_bit | keep_bit | after_line_feed, after_line_feed);
constexpr std::uint32_t dropped_row = row('\0', after_text, after_space, after_line_feed);

constexpr machine make_machine(std::uint32_t nul, std::uint32_t carriage_return, std::uint32_t line_feed) {
    machine rows{};
    for (std::size_t byte = 0; byte < rows.size(); ++byte)
        rows[byte] = text_row(static_cast<char>(byte));
    rows[' '] = rows['\t'] = space_row;
    rows['\0'] = nul;
    rows['\r'] = carriage_return;
    rows['\n'] = line_feed;
    return rows;
}

constexpr machine detecting = make_machine(dropped_row, space_row, space_row);
constexpr machine keeping_nul = make_machine(text_row('\0'), space_row, space_row);
constexpr machine keeping_lines = make_machine(dropped_row, dropped_row, line_feed_row);

void end_at(text_buffer& text, const char* end) {
    text.size = static_cast<std::size_t>(end - text.data);
    text.data[text.size] = '\0';
}

struct progress {
    char* out;
    unsigned step = after_line_feed;
};

// A dropped byte is written too, where the next byte or the final NUL replaces it.
template <const machine& Rows>
progress run_machine(string_view bytes, progress so_far) {
    auto [out, step] = so_far;
#pragma GCC unroll 8
    for (const char c : bytes) {
        const std::uint32_t row = Rows[byte_value(c)];
        step = row >> (step & state_mask);
        if constexpr (Rows['\n'] == line_feed_row)
            out -= (step & overwrite_bit) != 0;
        *out = static_cast<char>(row >> output_shift);
        out += (step & keep_bit) != 0;
    }
    return {out, step};
}

// Short enough that escapes which decode round after round cannot spoil more than a small share of the blocks.
constexpr std::size_t block_size = 32;

// True only when the machine would keep every byte of the block as it is. The loop has no branch, which lets it take
// many bytes at a time.
template <const machine& Rows>
bool is_normal(const char* block, unsigned step) {
    constexpr char line_end = Rows['\n'] == line_feed_row ? '\n' : ' ';
    const auto is_white = [](char c) -> std::uint8_t { return std::uint8_t{c == ' '} | std::uint8_t{c == line_end}; };
    const auto may_change = [](char c) -> std::uint8_t {
        const bool tab_or_return = (c | ('\t' ^ '\r')) == '\r';
        const bool stray_line_feed = line_end == ' ' && c == '\n';
        return std::uint8_t{is_upper(c)} | std::uint8_t{c == '\0'} | std::uint8_t{tab_or_return} |
               std::uint8_t{stray_line_feed};
    };
    std::uint8_t changes = is_white(block[0]) & std::uint8_t{(step & state_mask) != after_text};
    for (std::size_t at = 0; at < block_size; ++at) {
        const std::uint8_t doubled = is_white(block[at]) & is_white(block[at + 1]);
        changes |= doubled;
        changes |= may_change(block[at]);
    }
    return changes == 0;
}

// For a text that was normalised before and then decoded here and there: most of its blocks only have to move.
template <const machine& Rows>
void normalise_again(text_buffer& text) {
    if (!present(text))
        return;
    progress done{text.data};
    string_view rest = text;
    for (; rest.size() > block_size; rest.remove_prefix(block_size)) {
        if (is_normal<Rows>(rest.data(), done.step)) {
            done.step = Rows[byte_value(rest[block_size - 1])] >> after_text;
            std::memmove(done.out, rest.data(), block_size);
            done.out += block_size;
        } else {
            done = run_machine<Rows>(head(rest, block_size), done);
        }
    }
    end_at(text, run_machine<Rows>(rest, done).out);
}

// One byte through the machine, for the passes that must know where each byte goes.
template <const machine& Rows>
void take_one(char c, progress& done) {
    const std::uint32_t row = Rows[byte_value(c)];
    done.step = row >> (done.step & state_mask);
    done.out -= (done.step & overwrite_bit) != 0;
    *done.out = static_cast<char>(row >> output_shift);
    done.out += (done.step & keep_bit) != 0;
}

// The state in which the machine has left a text whose last written byte is this one.
unsigned state_after(char last) {
    if (last == '\n')
        return after_line_feed;
    return last == ' ' ? after_space : after_text;
}

// The bytes that keeping_lines drops without a trace, so that their neighbours meet.
bool drops(char c) {
    return c == '\0' || c == '\r';
}

// Bit i for byte i of a piece of at most a block.
struct block_classes {
    std::uint32_t escape_neighbours = 0; // as may_begin_an_escape
    std::uint32_t dropped = 0;
};

block_classes classify(string_view piece) {
    block_classes classes;
    if (piece.size() == block_size) {
        for (std::size_t eight = 0; eight < block_size; eight += word_size) {
            const word bytes = load_word(piece.data() + eight);
            const word dropped = bytes_equal_to(bytes, '\0') | bytes_equal_to(bytes, '\r');
            classes.dropped |= passing_bytes(dropped) << eight;
            classes.escape_neighbours |=
                passing_bytes(dropped | bytes_equal_to(bytes, '%') | bytes_that_are_hex_digits(bytes)) << eight;
        }
        return classes;
    }
    for (std::size_t i = 0; i < piece.size(); ++i) {
        classes.dropped |= std::uint32_t{drops(piece[i])} << i;
        classes.escape_neighbours |= std::uint32_t{may_begin_an_escape(piece[i])} << i;
    }
    return classes;
}

bool remove_byte(text_buffer& text, char unwanted) {
    if (!present(text))
        return false;
    const string_view source = text;
    const position first = std::min(source.find(unwanted), source.size());
    char* out = text.data + first;
    for (const char c : tail(source, first)) {
        *out = c;
        out += c != unwanted ? 1 : 0;
    }
    end_at(text, out);
    return text.size < source.size();
}

} // namespace

void detecting_normalizer(text_buffer& text) {
    if (present(text))
        end_at(text, run_machine<detecting>(text, {text.data}).out);
}

void htmlh_normalize_buffer(text_buffer& text) {
    normalise_again<keeping_nul>(text);
}

void htmlh_enhanced_normalizer(text_buffer& text) {
    normalise_again<keeping_lines>(text);
}

void normalise_lines_noting(text_buffer& text, const place_set& decoded, place_set& changed) {
    if (!present(text))
        return;
    char* const start = text.data;
    const std::size_t size = text.size;
    progress done{start};
    // Blocks start at multiples of their size, so the decoded places of one are a piece of a word of the set.
    static_assert(place_set::word_bits % block_size == 0);
    const std::span<const std::uint64_t> decoded_words = decoded.words();
    const auto decoded_in = [&](position from) -> std::uint64_t {
        const std::size_t index = from / place_set::word_bits;
        return index < decoded_words.size() ? decoded_words[index] >> (from % place_set::word_bits) & 0xffffffffU : 0;
    };
    // Runs the machine over a piece of at most a block and notes what it must. The output overwrites the piece, so
    // the bytes that want a note are picked out first: bit i is for the place where byte i went, bit i + 1 for the
    // place after it.
    const auto walk = [&](position from, std::size_t count) {
        const block_classes classes = classify({start + from, count});
        std::uint64_t wanted = (decoded_in(from) & classes.escape_neighbours) | std::uint64_t{classes.dropped} << 1;

        std::array<char*, block_size + 1> went{};
        for (std::size_t i = 0; i < count; ++i) {
            went[i] = done.out;
            take_one<keeping_lines>(start[from + i], done);
        }
        went[count] = done.out;
        for (; wanted != 0; wanted &= wanted - 1)
            changed.add(static_cast<position>(went[static_cast<std::size_t>(std::countr_zero(wanted))] - start));
    };

    position at = 0;
    for (; size - at > block_size; at += block_size) {
        const char* block = start + at;
        // A normal block holds no dropped byte, and its decoded bytes move with it.
        if (is_normal<keeping_lines>(block, done.step)) {
            // Decoded bytes are seldom dense where a block is normal, so each is tested on its own.
            for (std::uint64_t marks = decoded_in(at); marks != 0; marks &= marks - 1) {
                const auto i = static_cast<position>(std::countr_zero(marks));
                changed.add_if(static_cast<position>(done.out - start) + i, may_begin_an_escape(block[i]));
            }
            done.step = keeping_lines[byte_value(block[block_size - 1])] >> after_text;
            std::memmove(done.out, block, block_size);
            done.out += block_size;
        } else {
            walk(at, block_size);
        }
    }
    walk(at, size - at);
    end_at(text, done.out);
}

void normalise_lines_near(text_buffer& text, const place_set& decoded, place_set& changed) {
    if (!present(text))
        return;
    char* const start = text.data;
    const std::size_t size = text.size;
    char* out = start;
    position read = 0;
    // Moves the untouched bytes up to `end` behind what has been written.
    const auto keep_until = [&](position end) {
        if (out != start + read)
            move_bytes_down(start, size, read, static_cast<position>(out - start), end - read, end);
        out += end - read;
        read = end;
    };
    for (place_set::cursor marks(decoded); marks.place() != not_found;) {
        // Such a byte is written as it is in any state and leaves the machine after text, in which the normal text
        // that follows stays as it is: nothing around it changes.
        if (const char c = start[marks.place()]; keeping_lines[byte_value(c)] == text_row(c) && !is_upper(c)) {
            changed.add_if(static_cast<position>(out - start) + marks.place() - read, may_begin_an_escape(c));
            marks.next();
            continue;
        }
        keep_until(std::max(marks.place(), read));
        progress done{out, out == start ? unsigned{after_line_feed} : state_after(out[-1])};
        // Past the decoded bytes, the first untouched one that leaves the machine after text puts it back in step with
        // the text as it was, which the machine keeps as it is.
        while (read < size) {
            const bool is_decoded = marks.place() == read;
            if (is_decoded) {
                if (may_begin_an_escape(start[read]))
                    changed.add(static_cast<position>(done.out - start));
                marks.next();
            }
            take_one<keeping_lines>(start[read++], done);
            if (!is_decoded && (done.step & state_mask) == after_text)
                break;
        }
        out = done.out;
    }
    keep_until(size);
    end_at(text, out);
}

void shrinking_detecting_normalizer(text_buffer& text) {
    remove_byte(text, '\0');
}

bool htmlh_remove_spaces(text_buffer& text) {
    return remove_byte(text, ' ');
}

bool htmlh_remove_tabs(text_buffer& text) {
    return remove_byte(text, '\t');
}

bool htmlh_remove_backslashes(text_buffer& text) {
    return remove_byte(text, '\\');
}

bool htmlh_remove_printf_formated_special_chars(text_buffer& text) {
    const auto names_a_special_char = [](char c) { return string_view("0abcfnt").find(c) != not_found; };
    return rewrite_at_each(text, '\\', names_a_special_char,
                           [](rewriter& out, position backslash) { out.cut(backslash, backslash + 2); });
}

} // namespace talmiron

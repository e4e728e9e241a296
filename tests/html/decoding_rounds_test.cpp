#include "html/text/decoding_rounds.h"

#include "html/text/decoders.h"
#include "html/text/normalisers.h"
#include "tests/html/text_samples.h"
#include "tests/support/fixtures.h"

namespace talmiron {
namespace {

using namespace std::literals;
using namespace text_samples;

struct decoded_text {
    std::string text;
    unsigned rounds = 0;
    std::size_t shifted = 0;

    bool operator==(const decoded_text&) const = default;
};

// The rounds and the shift as they read plainly: every pass goes over the whole text.
decoded_text plain_rounds(string_view input, unsigned most) {
    decoded_text done;
    done.text = rewritten(input, [&](text_buffer& text) {
        while (done.rounds < most && htmlh_decode_url(text)) {
            htmlh_enhanced_normalizer(text);
            ++done.rounds;
        }
        done.shifted = done.rounds > 0 ? htmlh_un_hoverad(text) : 0;
    });
    return done;
}

decoded_text rounds_near_changes(string_view input, unsigned most, const stand_in::options& options = {}) {
    test::workspace space(options);
    decoded_text done;
    done.text = rewritten(input, [&](text_buffer& text) {
        url_decoding decoding(text, space.host);
        done.rounds = decoding.decode_in_rounds(most);
        done.shifted = done.rounds > 0 ? decoding.un_hoverad() : 0;
    });
    return done;
}

TEST(decoding_rounds, agree_with_plain_rounds) {
    const std::vector<string_view> pieces = {
        "%", "%", "%", "25", "2", "5", "4", "1", "a", "A", "F", "z", "x", " ", "  ", "\n", "\r", "\t", "\0"sv, "%00",
        "%0d", "%0D", "%20", "%0a", "%09", "%2525", "%252", "%%", "%4", "\n \n", "xx('", "');", "&", "&4", "&2",
        // high bytes that are hex digits in their low seven bits
        "\xb4", "\xc1",
        // longer than the blocks in which normal text is moved as it is
        "a normal stretch of text that is longer than one block", "A STRETCH IN CAPITALS, ALSO LONGER THAN A BLOCK"};
    for (const unsigned most : {1U, 3U, 16U})
        for (const std::string& text : random_texts(pieces))
            ASSERT_EQ(rounds_near_changes(text, most), plain_rounds(text, most)) << most << ' ' << text;
}

TEST(decoding_rounds, agree_on_floods_and_deep_nesting) {
    std::string nested = "%41";
    for (int depth = 0; depth < 20; ++depth)
        nested = "%25" + nested.substr(1);
    const std::string texts[] = {
        flood_of("%%xxaaa_") + nested,
        flood_of("%2520") + "%2541",
        flood_of(nested + " %0a\r%2") + "%",
        nested + flood_of("%u9090"),
        flood_of("%25%32%35%34%31 \t"),
        "%" + flood_of("25"),
        nested + flood_of("xx('&4&25');%2"),
        // dense stretches between sparse ones, so that words of both kinds meet
        flood_of("%25%32%35%34%31%2525" + nested + " a few plain words "),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        const decoded_text plain = plain_rounds(text, 16);
        EXPECT_EQ(rounds_near_changes(text, 16), plain);
        EXPECT_GT(plain.rounds, 0U);
    }
}

TEST(decoding_rounds, fall_back_to_plain_rounds_without_memory) {
    const std::string text = flood_of("%252541 x%2520%0d%0a") + "%2525252541";
    const decoded_text plain = plain_rounds(text, 16);
    for (const std::size_t refused : {1U, 2U, 3U, 5U, 9U})
        EXPECT_EQ(rounds_near_changes(text, 16, {.refuse_allocation = refused}), plain) << refused;
}

} // namespace
} // namespace talmiron

#include "html/text/encoded_script.h"

#include "tests/html/text_samples.h"

namespace talmiron {
namespace {

using namespace std::literals;
using namespace text_samples;

const std::string block_start = "#@~^DgAAAA==";
const std::string block_end = "qAQAAA==^#~@";
const std::string hello = "\\ko$K6,JC\177V^GJ";
const std::string plain_hello = "MsgBox \"Hello\"";

std::string block(const std::string& body) {
    return block_start + body + block_end;
}

std::string decoded(const std::string& text) {
    return rewritten(text, htmlh_ms_dot_encode);
}

TEST(encoded_script, decodes_every_block_whole) {
    EXPECT_EQ(decoded("ab" + block(hello) + "cd"), "ab" + plain_hello + "cd");
    EXPECT_EQ(decoded(block(hello) + block(hello) + "-" + block(hello)), plain_hello + plain_hello + "-" + plain_hello);
    EXPECT_EQ(decoded(block("-mD~TD\177+YbxT~',J4+^VGEpPNK^Es+xD "
                            "OkDV\177PxPL.\177+Ok\tLP3PES,lx[~DtnPar13d,/DlDDPK-+MPC0D+.~+cP(zY\177/Jp")),
              R"(var greeting = "hello"; document.title = greeting + ", and the picks start over after 64 bytes";)");
    EXPECT_EQ(decoded("No\0block ^#~@ #@~"s), "No\0block ^#~@ #@~"s);
}

TEST(encoded_script, an_escape_takes_one_pick_and_a_high_byte_none) {
    EXPECT_EQ(decoded(block("@&@#@*@!@$@%" + hello.substr(6))), "\n\r><@\xff" + plain_hello.substr(6));
    EXPECT_EQ(decoded(block("\xe4" + hello)), "\xe4" + plain_hello);
}

TEST(encoded_script, a_broken_block_never_harms_the_text_before_it) {
    EXPECT_EQ(decoded("ab" + block_start + hello), "ab" + plain_hello);
    EXPECT_EQ(decoded("ab" + block_start + "@"), "ab\xff");
    EXPECT_EQ(decoded("ab#@~^Dg"), "ab");
    EXPECT_EQ(decoded("ab" + block("") + "cd"), "abcd");
    EXPECT_EQ(decoded("ab" + block_start + "x^#~@cd"), "abcd");
    EXPECT_EQ(decoded(flood_of(block(""))), "");
}

TEST(encoded_script, clears_the_freed_end) {
    for (std::string bytes : random_texts({"#@~^", "^#~@", "@", "abc", "\xe4"})) {
        text_buffer text{bytes.data(), bytes.size()};
        htmlh_ms_dot_encode(text);
        ASSERT_EQ(bytes.find_first_not_of('\0', text.size), not_found);
        ASSERT_EQ(string_view(text).find('\0'), not_found);
    }
}

} // namespace
} // namespace talmiron

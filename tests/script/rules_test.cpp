// The order of the rules, and those rules that are more than a list of terms.
#include "tests/script/scripts.h"

namespace talmiron::test {
namespace {

using numbers = std::vector<std::uint32_t>;

TEST(script_rules, run_in_their_order_with_the_rule_sets_among_them) {
    // The rows stand in the order in which the rules must report, so moving a row changes what is
    // expected.
    const std::pair<std::uint32_t, std::string> triggers[] = {
        {10012, words({68, 132, 109, 124, 1055})},      // the markers
        {10049, words({1045, 109, 423, 78, 63, 1181})}, // the scrambled-script set
        {287, words({490})},                            // the obfuscation set
        {334, words({456})},
        {252, words({280})},
        {99, words({1186})},
        {253, words({283})},
        {27, words({1008})},             // the PDF set
        {206, words({78, 2, 128, 877})}, // the Flash set
        {366, words({122, 902, 248, 903, 253})},
        {121, words({1205, 1206})},
        {247, words({137})},
        {133, words({1394})},
        {336, words({460})},
    };
    std::string script;
    numbers expected;
    for (const auto& [hit, keywords] : triggers) {
        // Inserting at the front puts the last rule's keywords first in the text. Hits listed by
        // their place in the text would come out reversed and fail. The filler keeps neighbouring
        // groups apart.
        script.insert(0, keywords + filler(100));
        expected.push_back(hit);
    }
    numbers found = analysed(in_page(script), {.origin = stand_in::pdf_container()}).hit_ids();
    // The keywords may set off further rules, and those hits are dropped. The order of the listed
    // ones is kept, and so is a repeated hit, which would fail the comparison.
    std::erase_if(found, [&](std::uint32_t hit) { return std::ranges::count(expected, hit) == 0; });
    EXPECT_EQ(found, expected);
}

TEST(script_rules, the_whitelist_runs_at_every_level_and_knows_beginnings) {
    // Words left out of a row are zero and the whole array is compared, so a stray flag fails too.
    // A space may come before the text of 425, but a dash in front of 421 prevents the match. The
    // last two rows hold the same pieces in both orders, and only the one that begins with 439
    // sets a flag.
    const std::pair<std::string, std::array<std::uint32_t, 4>> cases[] = {
        {kw({270, 411, 470, 265}), {0x8, 0x80000000, 0x2000}},
        {" " + flat({425}), {0x2000000}},
        {"-" + flat({421}), {}},
        {flat({439}) + kw({364}), {0, 0x80}},
        {kw({364}) + flat({439}), {}},
    };
    for (const auto& [script, flags] : cases)
        EXPECT_EQ(analysed(in_page(script), {.level = -1}).doc.whitelist_flags, flags) << script;
}

TEST(script_rules, a_switch_silences_only_its_own_rule) {
    const analysed p(in_page(kw({981, 9, 463})), {.disabled = {10}});
    // The whole word is compared, so the flag must survive the switch and nothing else in the word
    // may be set.
    EXPECT_EQ(p.doc.heuristic_flags[19], 0x4000U);
}

TEST(script_rules, fingerprints_read_the_script_after_the_title) {
    const std::string head = "<html><head><title></title>";
    const std::string body = head + "</head><body>";
    const std::string typed = "<script type='" + flat({419}) + "'";
    const std::string with_language = "<script language='" + flat({498}) + "'>";
    // Many rows differ from a neighbour in one detail. A script of 101 bytes fires where 100 do
    // not, and 15,001 where 15,000 do not; three characters before the equals sign are enough, two
    // are not. A src attribute, a tag after the script or a style on the body undoes a match,
    // while hit 348 needs a second script element.
    const struct {
        std::string html;
        // Passed on as the claimed size, so a short sample can stand for a file of 80,001 bytes.
        std::uint64_t size;
        std::uint32_t hit;
        bool fires;
    } cases[] = {
        {body + typed + ">" + padded("abc=", 101), 80001, 346, true},
        {body + typed + ">" + padded("abcd=", 101), 80001, 346, true},
        {body + typed + ">" + padded("ab=", 101), 80001, 346, false},
        {body + typed + ">" + padded("abc=", 100), 80001, 346, false},
        {body + "<script>" + padded("abc=", 101), 80001, 346, false},
        {head + typed + ">" + filler(15001), 82001, 347, true},
        {head + typed + ">" + filler(15000), 82001, 347, false},
        {head + typed + " src='x'>" + filler(15001), 82001, 347, false},
        {head + typed + ">" + filler(15001) + "</script><img>", 82001, 347, false},
        {body + with_language + padded(kw({127, 128}), 501) + "</script><script>", 2801, 348, true},
        {body + with_language + padded(kw({127, 128}), 501) + "</script>", 2801, 348, false},
        {body + "<script>" + padded(kw({2, 128}), 999), 2801, 349, true},
        {body + typed + ">" + padded(kw({2, 128}), 999), 2801, 349, false},
        {head + "</head><body style='x'><script>" + padded(kw({2, 128}), 999), 2801, 349, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(analysed(c.html, {.claimed_size = c.size}).has_hit(c.hit), c.fires) << c.html.substr(0, 120);
}

TEST(script_rules, a_fingerprint_wants_its_pattern_and_the_handler_on_the_first_body) {
    std::string script = "1";
    // Together with the 1 above, which stands for bit 30, this writes the constant as 31 digits
    // from the top bit down: 1 for a set bit, 2 for a clear one. The text therefore begins
    // 1112211.
    for (int bit = 29; bit >= 0; --bit)
        script += (0x73bfdddf >> bit & 1) != 0 ? '1' : '2';
    const auto fires = [](const std::string& bodies, const std::string& text) {
        return analysed("<html><head>" + bodies + in_page(text + ";;"), {.claimed_size = 80001}).has_hit(344);
    };
    EXPECT_TRUE(fires("<body onload='x'>", script));
    EXPECT_FALSE(fires("<body><body onload='x'>", script));
    // As long as the real pattern and with the handler in place, so only the digits can make the
    // difference.
    EXPECT_FALSE(fires("<body onload='x'>", std::string(31, '1')));
}

TEST(script_rules, runs_of_unicode_escapes) {
    const auto hits_for = [](tree_ids ids, int escapes, int level) {
        std::string script = words(ids);
        while (escapes-- > 0)
            script += "%u4141";
        const analysed p(in_page(script + ";"), {.level = level});
        numbers found = p.hit_ids();
        // The sample's keywords may hit other rules as well; the comparison is confined to ids 158
        // to 160.
        std::erase_if(found, [](std::uint32_t id) { return !within(id, 158, 160); });
        return found;
    };
    // The bound is strict: 401 escapes fire and 400 do not. With more keywords the same run gives
    // 159 in place of 158, even at level -1, and keywords 63 and 263 give 160 with only 201
    // escapes.
    EXPECT_EQ(hits_for({1476}, 401, 2), numbers{158});
    EXPECT_EQ(hits_for({1476}, 400, 2), numbers{});
    EXPECT_EQ(hits_for({1476, 63, 92, 122, 44, 36}, 401, -1), numbers{159});
    EXPECT_EQ(hits_for({63, 263}, 201, 3), numbers{160});
}

TEST(script_rules, identifier_density_is_judged_by_band_and_only_in_pdf_scripts) {
    // The container is taken by value because it is moved into the options; the caller's pdf
    // object stays whole for the next call.
    const auto too_dense = [](std::size_t length, int identifiers, stand_in::container origin) {
        std::string script = kw({109});
        while (identifiers-- > 0)
            script += kw({1262});
        return sets_flag(padded(script, length), 18, 0x20000000, {.origin = std::move(origin)});
    };
    const stand_in::container pdf = stand_in::pdf_container();
    EXPECT_TRUE(too_dense(9999, 151, pdf));
    EXPECT_FALSE(too_dense(9999, 151, stand_in::swf_container()));
    // The bound changes with the length: 151 identifiers are enough at 9,999 bytes, while 10,001
    // bytes need 301. The sample for 10,000 itself stays quiet even with 2,000.
    EXPECT_FALSE(too_dense(10000, 2000, pdf));
    EXPECT_FALSE(too_dense(10001, 300, pdf));
    EXPECT_TRUE(too_dense(10001, 301, pdf));
}

TEST(script_rules, some_keywords_count_only_with_an_element) {
    // An attribute counts only on an opening tag, so a classid on a closing object tag changes
    // nothing. A second element of the kind is looked at as well as the first. For links, href and
    // onclick must stand on the same a element; an area does not serve. Flag 0x400 of word 14 can
    // also be reached through keyword 546 with no element at all.
    const struct {
        std::string elements, keywords;
        std::size_t word;
        std::uint32_t mask;
        bool fires;
    } cases[] = {
        {"<object><object classid='x" + flat({893}) + "'>", "x", 14, 0x400, true},
        {"<object classid='" + flat({892}) + "'>", "x", 14, 0x400, false},
        {"<object></object classid='x" + flat({893}) + "'>", "x", 14, 0x400, false},
        {"<object classid='" + flat({152}) + "'>", kw({114, 115}), 26, 0x100, true},
        {"<object></object classid='" + flat({152}) + "'>", kw({114, 115}), 26, 0x100, false},
        {"", kw({546}), 14, 0x400, true},
        {"<a onclick='x'><a href='y' onclick='x'>", kw({94, 95}), 2, 0x80000, true},
        {"<a onclick='x'><a href='y' onblur='x'><area href='y' onclick='x'>", kw({94, 95}), 2, 0x80000, false},
        {"<iframe><iframe src='file://x'>", kw({49}), 2, 0x400000, true},
        {"<iframe></iframe src='file://x'>", kw({49}), 2, 0x400000, false},
        {"<iframe src='http://example.com/'><img src='file://x'>", kw({49}), 2, 0x400000, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(analysed(c.elements + in_page(c.keywords), {.level = 3}).has_flag(c.word, c.mask), c.fires)
            << c.elements;
}

TEST(script_rules, a_choice_sets_at_most_one_flag) {
    // Both words are compared whole, so a second flag from the same choice would show. At level 2,
    // keyword 134 alone gives 0x20 in word 4; 206 and 189 beside it give 0x4 in word 5, and adding
    // 191 turns that into 0x2. Keyword 781 or 1064 next to a lone 134 leaves both words empty.
    const struct {
        std::string script;
        int level;
        std::uint32_t word_4, word_5;
    } cases[] = {
        {kw({183, 184, 185, 223, 230, 231}), 2, 0x200000, 0},
        {kw({183, 184, 185, 223, 230, 231}) + flat({2190}), 2, 0, 0x8000},
        {kw({183, 223, 230, 231}), 1, 0, 0},
        {kw({183, 230, 231}), 1, 0, 0x10000000},
        {kw({134}), 2, 0x20, 0},
        {kw({134}), 1, 0, 0},
        {kw({134, 781}), 2, 0, 0},
        {kw({134, 1064}), 2, 0, 0},
        {kw({134, 206, 1064}), 2, 0, 0},
        {kw({134, 206, 189}), 2, 0, 0x4},
        {kw({134, 206, 189, 191}), 2, 0, 0x2},
        {kw({134, 206, 190, 1064, 191}), 2, 0x2000000, 0},
        {kw({134, 206, 190, 189, 191}), 2, 0x1000000, 0},
    };
    for (const auto& c : cases) {
        const analysed p(in_page(c.script), {.level = c.level});
        EXPECT_EQ(p.doc.heuristic_flags[4], c.word_4) << c.script;
        EXPECT_EQ(p.doc.heuristic_flags[5], c.word_5) << c.script;
    }
}

TEST(script_rules, an_injected_sequence_must_open_the_script) {
    // The sample is parsed as a bare script without a page around it, so the sequence stands at
    // the very start of the text and a single semicolon is enough to displace it.
    const auto fires = [](const std::string& script) { return analysed(script, {}, parse_as_script).has_hit(132); };
    const std::string opening = kw({109, 1270, 1343, 1353});
    EXPECT_TRUE(fires(opening));
    EXPECT_FALSE(fires(";" + opening));
    // The opening is unchanged here, yet keyword 1351 after it cancels the hit.
    EXPECT_FALSE(fires(opening + kw({1351})));
}

} // namespace
} // namespace talmiron::test

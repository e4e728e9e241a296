/*
 * Checks rules for scrambled scripts, where the place, the length and the order of fragments
 * decide. Lambdas build each script from keyword and fragment ids and take the measured quantity
 * as a parameter, so that neighbouring rows can stand one byte on either side of a limit.
 * expect_rule then runs the marker family and looks for one hit, which means that a text must also
 * carry whatever marker its rule depends on. Several tables settle whether only the first
 * candidate is judged or later ones are tried too, and the rules differ in this.
 */
#include "tests/script_rules/rule_cases.h"

namespace talmiron::test {
namespace {

std::string hex(std::size_t size) {
    return std::string(size, 'a');
}

TEST(scrambled_script, the_first_snippet_with_the_chain_must_stand_between_elements) {
    // The 30 bytes between 1051 and 771 lie within the 26 to 79 that marker hit 10010 accepts. The
    // script is left open here so that the last two rows can do without the closing tag.
    const std::string open =
        "<script>" + kw({1045, 122}) + kw_at({1051}, 30, {771, 132, 221, 123, 253}) + flat({378, 1420, 1422, 389});
    const std::string whole = open + "</script>";
    const std::string link = "<a href=\"http://example.com/" + flat({1447}) + "\">";
    // The row with a later snippet has a well-placed second copy, but the first snippet with the
    // chain stands inside a paragraph and settles the matter. A missing closing tag does no harm
    // when the tag before the script is itself a closing one.
    expect_rule(10014, {
                           {"before the page", whole + "<html>", true},
                           {"at the end of the body", "<p>" + whole + "</body>", true},
                           {"after a cell", "</td>" + whole, true},
                           {"inside a cell", "<td>" + whole + "</td>", false},
                           {"only a later snippet", "<p>" + whole + "</td>" + whole, false},
                           {"vetoed by a link", "</td>" + whole + link, false},
                           {"no tag before", whole + "<p><body><div><td><a>", false},
                           {"never closed", "<html><body><div>" + open, false},
                           {"never closed, but after a cell", "<html><body><div></td>" + open, true},
                       });
}

TEST(scrambled_script, the_first_element_named_in_a_snippet_picks_that_snippet) {
    const auto input = [](const std::string& id) { return "<input id=" + id + " value=" + flat({1421}) + ">"; };
    const std::string marker = script(kw({1045, 109, 423, 78, 63, 124}));
    const std::string decoder = script("store" + flat({1448, 1454, 382}));
    // An id that appears in no script is passed over. In the second row zq is found in the last
    // script, so that one is examined instead of the decoder, and in the third the bare earlier
    // mention of store is picked for the same reason.
    expect_rule(10017, {
                           {"after an unnamed one", input("nowhere") + input("store") + marker + decoder, true},
                           {"after a named one", input("zq") + input("store") + marker + decoder + script("zq"), false},
                           {"named earlier too", input("store") + script("store") + marker + decoder, false},
                           {"a plain value", "<input id=store value=1>" + marker + decoder, false},
                       });
}

TEST(scrambled_script, injected_fragments_keep_their_distances) {
    // The gap runs from the start of 1419 to the start of 1466, and the joint goes between 1466
    // and 1424, where a single letter already breaks the match.
    const auto call = [](const std::string& start, std::size_t gap, const std::string& joint = "") {
        return script(start + flat({1419}) + padded(flat({1468}), gap) + flat({1466}) + joint + flat({1424, 1467}) +
                      kw({1045, 643, 128, 2, 78}));
    };
    expect_rule(10025, {
                           {"opens the page", call("(", 101), true},
                           {"too close", call("(", 100), false},
                           {"no parenthesis", call("", 101), false},
                           {"too late", call(filler(19) + "(", 101), false},
                           {"inside a word", call("(", 101, "x"), false},
                           {"after another script", script("") + call("(", 101), true},
                           {"the first script, after a tag", "</p>" + call("(", 101), false},
                       });

    const auto chain = [](std::size_t start, std::size_t length) {
        return script(padded(kw({248, 128, 2, 109}), start) + padded(flat({380, 1466, 1424}), length) + flat({41}));
    };
    // Both limits are tested from one side each: the fragments must start at offset 801 or later,
    // and 41 may follow the start of 380 by 139 bytes at most.
    expect_rule(10026, {
                           {"after the head", "</head>" + chain(801, 139), true},
                           {"too early", chain(800, 139), false},
                           {"too long", chain(801, 140), false},
                       });
}

TEST(scrambled_script, numeric_blocks_are_measured_from_their_keyword) {
    // Filler passes for numeric data.
    const auto block = [](std::size_t size) { return padded(flat({1421}), size); };
    const std::string long_gap = script(kw({643}) + kw_at({1051}, 1001, {132, 122, 124, 78}));
    // Only the first block is measured. In the last row it ends after 10 bytes, where the next
    // 1421 begins, and the long block behind it does not help.
    expect_rule(10030, {
                           {"long enough", long_gap + script(block(60001)), true},
                           {"too short", long_gap + script(block(60000)), false},
                           {"not the first", long_gap + script(block(10) + block(60001)), false},
                       });

    const auto with_marker = [](const std::string& text) {
        return "<body>" + script(kw({643, 643, 643, 68, 1045, 132, 132, 123, 68, 1045, 132, 122, 1181, 78}) +
                                 flat({1536, 1537, 1538, 1539}) + text);
    };
    const std::string decoder = flat({1419, 1419, 1467});
    // Unlike above, a block that is too short is skipped and the next one is tried. The first
    // block over 5000 bytes is final, though: in the last row it is followed by the wrong
    // fragment, and the good pair behind it is ignored.
    expect_rule(10034, {
                           {"after a short one", with_marker(block(5000) + block(5001) + decoder), true},
                           {"too short", with_marker(block(5000) + decoder), false},
                           {"out of order", with_marker(block(5001) + flat({1419, 1467, 1419, 1467})), false},
                           {"no end", with_marker(block(5001) + flat({1419, 1419})), false},
                           {"only the second", with_marker(block(5001) + flat({1467}) + block(5001) + decoder), false},
                       });
}

TEST(scrambled_script, a_quoted_argument_must_not_close_early) {
    // The padding is one byte less than the length, so the rest begins length - 1 bytes after the
    // start of the last 323.
    const auto argument = [](std::size_t length, const std::string& rest) {
        return "<p>" + script(kw({1045, 1045, 410, 122, 122, 323, 1416, 323}) + padded(kw({323}), length - 1) + rest);
    };
    // An argument that is never closed fires as well: the rule objects to an early end and does
    // not insist on a late one.
    expect_rule(10035, {
                           {"closes late", argument(10001, "\")" + kw({132})), true},
                           {"closes early", argument(10000, "\")" + kw({132})), false},
                           {"never closes", argument(10002, kw({132})), true},
                           {"no command", argument(10002, kw({132}) + "x"), false},
                       });
}

TEST(scrambled_script, a_wrapped_function_must_decode_before_its_end) {
    const std::string start = kw({1301}) + "(";
    // The length covers everything from 1045 up to the closing 1302, with the filler placed behind
    // the body keywords.
    const auto function = [&](tree_ids body, std::size_t length = 200) {
        return start + padded(kw({1045}) + kw(body), length) + kw({1302});
    };
    // The limit lies between 1499 and 1500 bytes. Keywords behind 1302 do not count for the
    // function before it, and two empty functions do not stop the search from reaching a third.
    expect_rule(10050, {
                           {"a sequence", script(function({125, 128}, 1499)), true},
                           {"too long", script(function({125, 128}, 1500)), false},
                           {"loose keywords", script(function({78, 2, 128})), true},
                           {"behind the end", script(function({125}) + kw({128, 125})), false},
                           {"a later function", script(function({}) + function({}) + function({128, 78})), true},
                           {"no parenthesis", script(kw({1301, 1045, 125, 128, 1302})), false},
                       });
}

TEST(scrambled_script, counts_of_plus_signs_and_quotes) {
    // Keyword 2 stands 1 + 10 = 11 times, as often as 1181. Against these uses 22 plus signs are
    // enough and 21 are not.
    const std::string uses = kw({2, 109}) + times(11, kw({1181})) + times(10, kw({2}));
    expect_rule(10053,
                {{"a surplus", script(uses + times(22, "+")), true}, {"none", script(uses + times(21, "+")), false}},
                {.level = 3});

    const auto loop = [](std::size_t plus_signs, std::size_t length) {
        // The repeated piece yields 51 single and 51 double quotes, 102 together. The plus sign
        // behind 1263 comes on top of the parameter, so 101 makes 102 in the whole script. The
        // length is counted from the last 1298 to 1263.
        return "<iframe>" +
               script(kw({1045, 1045, 1298, 1298, 78, 1045, 1045, 1298, 132, 122, 133}) +
                      padded(kw({1298}) + times(51, "'x\"x") + times(plus_signs, "+"), length) + kw({1263}) + "+");
    };
    expect_rule(10059, {
                           {"enough", loop(101, 1001), true},
                           {"too few", loop(100, 1001), false},
                           {"too short", loop(101, 1000), false},
                       });
}

TEST(scrambled_script, runs_at_the_end_of_a_text) {
    const std::string loops = filler(1000) + kw({352, 132, 132, 132, 132, 132, 122, 122, 122, 122, 53, 78, 353});
    // A run that reaches the very end of the text does not count for this hit, so one more byte
    // decides between the first two rows. The run must also come after the loops.
    expect_rule(10056,
                {
                    {"a byte follows", loops + hex(1001) + "-", true},
                    {"none follows", loops + hex(1001), false},
                    {"before the loops", hex(1001) + loops, false},
                },
                {.level = 3}, parse_as_script);

    const std::string gap = kw_at({643}, 10001, {643, 68, 122, 124, 410, 1267, 122, 78, 294});
    // Here the end of the text helps: 1001 digits are enough there, while a run with something
    // behind it needs 10001.
    expect_rule(10063,
                {
                    {"short, at the end", gap + hex(1001), true},
                    {"short, inside", gap + hex(10000) + "-", false},
                    {"long, inside", gap + hex(10001) + "-", true},
                },
                {.level = 3}, parse_as_script);

    // Each escape is four characters, a backslash and xzz, so the run is 400 bytes long. As for
    // hit 10056, it has to be followed by another byte.
    const std::string escapes = padded(flat({1887, 1578}), 200) + times(100, "\\xzz");
    expect_rule(10076, {{"a byte follows", script(escapes + "-"), true}, {"none follows", script(escapes), false}});
}

TEST(scrambled_script, one_snippet_of_the_right_size_must_hold_all_fragments) {
    const auto snippet = [](flat_ids fragments, std::size_t size) { return script(padded(flat(fragments), size)); };
    // The first snippet holds one fragment and does not stop the search. The upper size is 300
    // bytes, and fragments spread over two snippets are not added up.
    expect_rule(10194, {
                           {"largest", snippet({2497}, 250) + snippet({2491, 2500, 2499, 2497}, 300), true},
                           {"too large", snippet({2491, 2500, 2499, 2497}, 301), false},
                           {"spread over two", snippet({2497, 2499}, 250) + snippet({2500, 2491}, 250), false},
                       });
}

} // namespace
} // namespace talmiron::test

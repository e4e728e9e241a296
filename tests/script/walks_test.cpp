// Each walk is compared with the obvious form, which searches afresh from every match, and then given a flood on which
// that form would take minutes.
#include <functional>

#include "tests/html/text_samples.h"
#include "tests/script/scripts.h"

namespace talmiron::test {
namespace {

using text_samples::flood_of;

// A start of not_found gives not_found again, so searches can be nested without a test between
// them.
position find_from(const std::string& text, flat_id k, position from) {
    return text.find(flat({k}), from);
}

// A rule that needs some tree keywords, and a match of `first` at which `holds_at` is true.
struct walk {
    // The tree keywords go in front of each text, so they are present in every comparison and the
    // flat keywords alone decide. holds_at sees the text without them and must depend on
    // distances, not on absolute positions.
    std::string keywords;
    std::size_t word;
    std::uint32_t mask;
    flat_id first;
    std::function<bool(const std::string&, position)> holds_at;

    bool fires(const std::string& text) const { return sets_flag(keywords + text, word, mask, {.level = 3}); }

    bool should_fire(const std::string& text) const {
        for (position at = find_from(text, first, 0); at != not_found; at = find_from(text, first, at + 1))
            if (holds_at(text, at))
                return true;
        return false;
    }

    void compare_on(const std::vector<std::string>& pieces) const {
        text_samples::expect_agreement_on_random_texts(
            pieces, [&](const std::string& text) { return fires(text); },
            [&](const std::string& text) { return should_fire(text); });
    }
};

// The number must exceed 500. Spaces and a plus sign may precede it, a minus may not. A letter or
// underscore before the keyword spoils the match, a digit does not: after the first keyword with
// its 1, the second with 501 still fires.
TEST(script_walks, a_large_number_after_its_keyword) {
    const std::string keyword = flat({424});
    const std::pair<std::string, bool> cases[] = {
        {keyword + "501", true},        {keyword + "500", false},       {keyword + " +501", true},
        {keyword + "-501", false},      {keyword + "4294967296", true}, // would wrap around to 0
        {"x" + keyword + "501", false}, {"_" + keyword + "501", false}, {keyword + "1" + keyword + "501", true},
        {flood_of(keyword), false},
    };
    for (const auto& [script, fires] : cases)
        EXPECT_EQ(sets_flag(script + kw({323}), 7, 0x2000000, {.level = 3}), fires) << head(script, 80);
}

TEST(script_walks, a_pair_within_reach) {
    const walk rule{kw({134, 206}), 8, 0x8, 428, [](const std::string& text, position at) {
                        // The nearest partner is enough, since later ones are farther away. The
                        // distance runs from start to start.
                        const position partner = find_from(text, 315, at);
                        return partner != not_found && partner - at <= 39;
                    }};
    rule.compare_on({flat({428}), flat({315}), filler(1), filler(16), filler(33), filler(34), filler(50)});
    // Even the last match of the flood is more than 40 bytes from the partner.
    EXPECT_FALSE(rule.fires(flood_of(flat({428})) + filler(40) + flat({315})));
}

TEST(script_walks, a_double_colon_beyond_the_preferred_target) {
    const walk rule{kw({42}), 0, 0x80000, 17, [](const std::string& text, position at) {
                        // The order of the list is the preference. The first target found behind
                        // the match decides alone, even if a later one would have its double
                        // colon.
                        for (const flat_id k : std::array<flat_id, 5>{18, 339, 19, 20, 21})
                            if (const position target = find_from(text, k, at); target != not_found)
                                return find_from(text, 338, at) != not_found &&
                                       text.find("::", target + 29) != not_found;
                        return false;
                    }};
    rule.compare_on({flat({17}), flat({338}), flat({18}), flat({339}), flat({19}), flat({20}), flat({21}), "::", ":"});
    // The preferred target lies behind the later matches, so they fall back on another.
    EXPECT_TRUE(rule.fires(flat({17, 18, 17, 338}) + padded(flat({21}), 29) + "::"));
    // The colons start 28 bytes behind the target, so a search from 29 on sees just the second
    // one.
    EXPECT_FALSE(rule.fires(flood_of(flat({17})) + flat({338}) + padded(flat({21}), 28) + "::"));
}

TEST(script_walks, a_chain_that_ends_a_word) {
    const walk rule{kw({86}), 0, 0x800, 26, [](const std::string& text, position at) {
                        // The cast makes bytes from 0x80 up negative, so they pass like those up
                        // to '@', whether or not char is signed on the target.
                        const position last = find_from(text, 340, find_from(text, 28, at));
                        return find_from(text, 27, at) != not_found && last != not_found && last + 6 < text.size() &&
                               static_cast<signed char>(text[last + 6]) <= '@';
                    }};
    rule.compare_on({flat({26}), flat({27}), flat({28}), flat({340}), flat({340}) + "a", "@", "[", "\x7f"});
    // The text stops with 340, so no byte follows to end the word.
    EXPECT_FALSE(rule.fires(flood_of(flat({26})) + flat({27, 28, 340})));
}

TEST(script_walks, pairs_in_order) {
    // In both scripts that fire a 23 or 25 stands behind a 22; in the last one the flood of 22
    // comes after them.
    EXPECT_TRUE(sets_flag(kw({18}) + flat({23, 22, 23}), 26, 0x80));
    EXPECT_TRUE(sets_flag(kw({18}) + flat({23, 22, 24, 25}), 26, 0x80));
    EXPECT_FALSE(sets_flag(kw({18}) + flat({23, 25}) + flood_of(flat({22})), 26, 0x80));
}

} // namespace
} // namespace talmiron::test

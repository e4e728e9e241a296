// Helpers for testing functions of bytes: a buffer of exactly the promised size, so that a sanitiser sees any step
// outside it, and random texts made of the pieces that matter to a function.
#pragma once

#include "engine/base/text.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace talmiron::text_samples {

// The byte after the text is a digit, not a NUL: it changes the answer of a decoder that reads too far.
inline std::vector<char> storage_for(string_view text) {
    std::vector<char> bytes(text.size() + 1, '1');
    std::ranges::copy(text, bytes.begin());
    return bytes;
}

// Calls `rewrite` on a copy of `input` and gives the text that it leaves.
template <class Rewrite>
std::string rewritten(string_view input, Rewrite rewrite) {
    std::vector<char> bytes = storage_for(input);
    text_buffer text{bytes.data(), input.size()};
    rewrite(text);
    EXPECT_EQ(bytes.at(text.size), '\0') << "no NUL at the new end";
    return {text.data, text.size};
}

template <class Answer>
struct rewrite_case {
    string_view input;
    string_view output;
    Answer answer;
};

template <class Answer>
void expect_rewrites(Answer (*rewrite)(text_buffer&), const std::vector<rewrite_case<Answer>>& cases) {
    for (const auto& expected : cases) {
        SCOPED_TRACE(head(expected.input, 80));
        Answer answer{};
        EXPECT_EQ(rewritten(expected.input, [&](text_buffer& text) { answer = rewrite(text); }), expected.output);
        EXPECT_EQ(answer, expected.answer);
    }
    text_buffer absent;
    EXPECT_EQ(rewrite(absent), Answer{});
}

// The same texts on every run.
inline std::vector<std::string> random_texts(const std::vector<string_view>& pieces) {
    std::mt19937 random(1); // NOLINT(cert-msc32-c,cert-msc51-cpp)
    std::vector<std::string> texts(3000);
    for (std::string& text : texts)
        for (auto count = random() % 60; count > 0; --count)
            text += pieces[random() % pieces.size()];
    return texts;
}

// Compares a yes-or-no answer with the obvious one on random texts of the pieces, which must give both answers.
template <class Answer, class Obvious>
void expect_agreement_on_random_texts(const std::vector<std::string>& pieces, Answer answer, Obvious obvious) {
    std::set<bool> seen;
    for (const std::string& text : random_texts({pieces.begin(), pieces.end()})) {
        const bool expected = obvious(text);
        ASSERT_EQ(answer(text), expected) << text;
        seen.insert(expected);
    }
    EXPECT_EQ(seen.size(), 2U);
}

// About as much as the module ever reads. A search that starts afresh for each unit takes minutes over it.
inline std::string flood_of(string_view unit) {
    std::string text;
    while (text.size() < 1'200'000)
        text += unit;
    return text;
}

} // namespace talmiron::text_samples

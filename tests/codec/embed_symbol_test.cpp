/*
 * Tests EmbedSymbol against ReadCodeValue and CarryingChannel from the pixel symbol code. A fixed
 * table pins exact output channels. A sweep over every alphabet code value and about 28000 pixels
 * then checks the properties each embedding must keep. A last test checks that a second embedding
 * replaces the first. Failures name the input pixel, the code value and the result.
 */
#include "codec/embed_symbol.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "codec/pixel_symbol_code.h"
#include "codec/symbol_alphabet.h"

namespace zarventa {
namespace {

// Formats a pixel as "(r, g, b)" so that assertion messages show which pixel failed.
std::string Describe(Channels c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

TEST(EmbedSymbol, WorkedExamples) {
    struct Case {
        Channels before;
        double codeValue;
        Channels after;
    };
    // Each row is before, code value, after. The second row feeds the first row's result back in
    // with the same value and expects no change. Rows such as {0, 0, 0} to {29, 28, 27} and {255,
    // 255, 255} to {254, 255, 251} pin the behaviour at the ends of the channel range.
    const Case cases[] = {
        {{100, 150, 200}, 0.33, {112, 150, 200}}, {{112, 150, 200}, 0.33, {112, 150, 200}},
        {{10, 20, 30}, 1, {1, 21, 30}},           {{15, 100, 100}, 1, {29, 101, 100}},
        {{15, 100, 100}, 1.33, {1, 100, 100}},    {{15, 100, 100}, 0.33, {28, 100, 100}},
        {{100, 105, 200}, 27, {83, 105, 200}},    {{20, 20, 20}, 0.33, {30, 30, 28}},
        {{27, 27, 100}, 0.33, {30, 28, 100}},     {{5, 5, 10}, 5, {7, 5, 10}},
        {{50, 50, 90}, 13.67, {51, 41, 91}},      {{200, 200, 200}, 0.67, {201, 201, 196}},
        {{40, 41, 43}, 9.33, {37, 42, 44}},       {{0, 0, 0}, 27, {29, 28, 27}},
        {{100, 255, 201}, 3, {87, 255, 202}},     {{255, 255, 255}, 27, {254, 255, 251}},
        {{254, 255, 255}, 2, {226, 254, 255}},    {{254, 255, 255}, 2.33, {226, 254, 254}},
        {{255, 254, 255}, 2, {254, 226, 255}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EmbedSymbol(c.codeValue, c.before), c.after)
            << Describe(c.before) << " with " << c.codeValue;
    }
}

// Every code value into a wide spread of pixels: the corners of the channel range in
// every combination, and random pixels.
std::vector<Channels> SpreadOfPixels() {
    // Twenty values in each channel give 20 × 20 × 20 = 8000 combinations before the random pixels
    // are added.
    const std::int32_t corners[] = {0,  1,  2,   13,  14,  15,  27,  28,  29,  30,
                                    56, 57, 127, 128, 225, 226, 227, 253, 254, 255};
    std::vector<Channels> pixels;
    for (std::int32_t r : corners) {
        for (std::int32_t g : corners) {
            for (std::int32_t b : corners) {
                pixels.push_back({r, g, b});
            }
        }
    }
    // A fixed seed makes the random pixels the same on every run, so a failure can be reproduced.
    std::mt19937 random(20261217);
    std::uniform_int_distribution<std::int32_t> channel(0, 255);
    for (int i = 0; i < 20000; ++i) {
        pixels.push_back({channel(random), channel(random), channel(random)});
    }
    return pixels;
}

// These are the properties every embedding must keep. The value must read back exactly, every
// channel must stay within 0..255 and move by at most 29, and the carrying channel must be
// strictly the smallest. Embedding the same value again must change nothing.
TEST(EmbedSymbol, EveryCodeValueReadsBackFromEveryPixel) {
    const std::vector<Channels> pixels = SpreadOfPixels();
    for (const AlphabetEntry& entry : SymbolAlphabet::Entries()) {
        const double c = entry.codeValue;
        for (const Channels& before : pixels) {
            const Channels after = EmbedSymbol(c, before);
            const std::string what =
                Describe(before) + " with " + std::to_string(c) + " gave " + Describe(after);
            // The comparison is exact, not approximate: the read value must be the very double
            // stored in the alphabet.
            ASSERT_EQ(ReadCodeValue(after), c) << what;
            for (std::int32_t v : {after.r, after.g, after.b}) {
                ASSERT_GE(v, 0) << what;
                ASSERT_LE(v, 255) << what;
            }
            ASSERT_LE(std::abs(after.r - before.r), 29) << what;
            ASSERT_LE(std::abs(after.g - before.g), 29) << what;
            ASSERT_LE(std::abs(after.b - before.b), 29) << what;
            // Strict less-than on both partners rules out a tie. A tie would hand the carrying
            // role to another channel under the tie rule and change the reading.
            const CarryingChoice choice = CarryingChannel(after);
            ASSERT_LT(choice.m, choice.p) << what;
            ASSERT_LT(choice.m, choice.q) << what;
            // Idempotence: a pixel that already carries c must come back untouched.
            ASSERT_EQ(EmbedSymbol(c, after), after) << "embedding again changed " << what;
        }
    }
}

TEST(EmbedSymbol, AnEmbeddingOverwritesAnEarlierOne) {
    const std::vector<Channels> pixels = SpreadOfPixels();
    const auto& entries = SymbolAlphabet::Entries();
    // Only every seventh pixel is used, which keeps this test shorter than the full sweep.
    for (std::size_t i = 0; i < pixels.size(); i += 7) {
        const double first = entries[i % entries.size()].codeValue;
        // The first value is chosen by i and the second by i / 7, so over the loop many different
        // pairs of values are tried, including some equal pairs.
        const double second = entries[(i / 7) % entries.size()].codeValue;
        const Channels once = EmbedSymbol(first, pixels[i]);
        ASSERT_EQ(ReadCodeValue(EmbedSymbol(second, once)), second) << Describe(pixels[i]);
    }
}

}  // namespace
}  // namespace zarventa

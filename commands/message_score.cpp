/*
 * Turns a text into bits of evidence that it was written rather than read from pixels by chance.
 * MessageScore sums per-symbol log ratios of ShareInText against the uniform 1/81 and caps triple
 * repeats. EnvelopeStructureBits tests for the Base64 envelope's shape. TextBits mixes both with
 * an as-likely-as-chance case, and WrittenThresholdBits sets the bar that a score must reach given
 * how many readings were tried.
 */
#include "commands/message_score.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace zarventa {
namespace {

// Letter frequencies of English text, in percent, a to z.
constexpr std::array<double, 26> kLetterPercent = {8.2,  1.5,  2.8, 4.3,  12.7, 2.2,  2.0, 6.1, 7.0,
                                                   0.15, 0.77, 4.0, 2.4,  6.7,  7.5,  1.9, 0.1, 6.0,
                                                   6.3,  9.1,  2.8, 0.98, 2.4,  0.15, 2.0, 0.07};

// The letter shares are split across a to z by kLetterPercent: e gets 0.72 × 12.7 / 100 ≈ 0.091,
// so log2(81 × 0.091) ≈ 2.9.
constexpr double kLowerShare = 0.72;
constexpr double kUpperShare = 0.04;
constexpr double kSpace = 0.16;
constexpr double kDigit = 0.003;
constexpr double kStop = 0.01;   // full stop, comma
constexpr double kMark = 0.003;  // ' " ! ? -
constexpr double kLineBreakShare = 0.005;
// Every symbol not listed, non-ASCII included, gets this share: log2(81 × 0.0007) ≈ -4.1.
constexpr double kOther = 0.0007;  // ( ) $ % + / = @ ^ *
constexpr double kAlphabetSize = 81;
constexpr double kRepeatCeiling = -2;

double ShareInText(char16_t symbol) {
    if (symbol >= u'a' && symbol <= u'z') {
        return kLowerShare * kLetterPercent[symbol - u'a'] / 100;
    }
    if (symbol >= u'A' && symbol <= u'Z') {
        return kUpperShare * kLetterPercent[symbol - u'A'] / 100;
    }
    if (symbol >= u'0' && symbol <= u'9') {
        return kDigit;
    }
    switch (symbol) {
        case u' ':
            return kSpace;
        // The CR carries the whole line break's share; MessageScore skips the LF after it.
        case u'\r':
            return kLineBreakShare;
        case u'.':
        case u',':
            return kStop;
        case u'\'':
        case u'"':
        case u'!':
        case u'?':
        case u'-':
            return kMark;
        default:
            return kOther;
    }
}

}  // namespace

double MessageScore(std::u16string_view message) {
    double score = 0;
    char16_t last = 0;
    char16_t beforeLast = 0;
    for (const char16_t symbol : message) {
        if (symbol == u'\n') {
            continue;  // the second half of a CR LF line break
        }
        double gain = std::log2(kAlphabetSize * ShareInText(symbol));
        // LF is left out of the two-symbol history. In "aaa" the third a scores min(log2(81 ×
        // 0.059), -2) = -2 instead of about +2.3.
        if (symbol == last && symbol == beforeLast) {
            gain = std::min(gain, kRepeatCeiling);
        }
        score += gain;
        beforeLast = last;
        last = symbol;
    }
    return score;
}

namespace {

// A protected envelope: "ZV", version 1, the two limits (4 bytes each), salt (16) and
// nonce (24), then the ciphertext with its 16-byte tag.
constexpr std::u16string_view kEnvelopePrefix = u"WlYB";
// Made up as 2 + 1 + 8 + 16 + 24 from the layout above.
constexpr std::size_t kEnvelopeHeaderBytes = 51;
constexpr std::size_t kEnvelopeTagBytes = 16;
// The three shares sum to 1, so TextBits is a proper mixture.
constexpr double kProseShare = 0.45;
constexpr double kAnyCharactersShare = 0.45;
constexpr double kEnvelopeShare = 0.1;

bool IsBase64Symbol(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'+' || c == u'/';
}

}  // namespace

double EnvelopeStructureBits(std::u16string_view reading) {
    constexpr double kNone = -std::numeric_limits<double>::infinity();
    const std::size_t length = reading.size();
    if (!reading.starts_with(kEnvelopePrefix) || length % 4 != 0) {
        return kNone;
    }
    // Only trailing '=' count as padding; a '=' anywhere else fails the Base64 loop below.
    const std::size_t padding = reading.ends_with(u"==") ? 2 : (reading.ends_with(u"=") ? 1 : 0);
    // For example, 92 symbols ending in one '=' give 92 / 4 × 3 - 1 = 68 bytes, just past the 51 +
    // 16 = 67 needed.
    const std::size_t bytes = length / 4 * 3 - padding;
    if (bytes < kEnvelopeHeaderBytes + kEnvelopeTagBytes) {
        return kNone;
    }
    for (std::size_t i = 0; i < length - padding; ++i) {
        if (!IsBase64Symbol(reading[i])) {
            return kNone;
        }
    }
    // Chance gives the prefix with 81^-4 and each further symbol from the 64 of Base64
    // with 64/81; the envelope gives both for certain.
    const double perSymbol = std::log2(kAlphabetSize / 64);
    // For that 92-symbol example, this gives 4 × 6.34 + 87 × 0.34 + 1 × 6.34 ≈ 61.3 bits.
    return static_cast<double>(kEnvelopePrefix.size()) * std::log2(kAlphabetSize) +
           static_cast<double>(length - padding - kEnvelopePrefix.size()) * perSymbol +
           static_cast<double>(padding) * std::log2(kAlphabetSize);
}

double TextBits(std::u16string_view message) {
    const double prose = MessageScore(message);
    const double envelope = EnvelopeStructureBits(message);
    // log2 of a sum of powers of two, kept finite for long texts.
    const double top = std::max({prose, 0.0, envelope});
    const double sum = kProseShare * std::exp2(prose - top) +
                       kAnyCharactersShare * std::exp2(-top) +
                       kEnvelopeShare * std::exp2(envelope - top);
    return top + std::log2(sum);
}

double WrittenThresholdBits(std::uint64_t exactReadings) {
    constexpr double kMargin = 7;
    constexpr double kLeast = 16;
    // With 2^20 readings the threshold is max(16, 20 + 7) = 27 bits; up to 512 readings the floor
    // of 16 holds, and 0 or 1 reading also gives 16.
    const double many = exactReadings > 1 ? std::log2(static_cast<double>(exactReadings)) : 0;
    return std::max(kLeast, many + kMargin);
}

}  // namespace zarventa

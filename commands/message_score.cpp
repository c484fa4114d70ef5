#include "commands/message_score.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zarventa {
namespace {

// Letter frequencies of English text, in percent, a to z.
constexpr std::array<double, 26> kLetterPercent = {8.2,  1.5,  2.8, 4.3,  12.7, 2.2,  2.0, 6.1, 7.0,
                                                   0.15, 0.77, 4.0, 2.4,  6.7,  7.5,  1.9, 0.1, 6.0,
                                                   6.3,  9.1,  2.8, 0.98, 2.4,  0.15, 2.0, 0.07};

constexpr double kLowerShare = 0.72;
constexpr double kUpperShare = 0.04;
constexpr double kSpace = 0.16;
constexpr double kDigit = 0.003;
constexpr double kStop = 0.01;   // full stop, comma
constexpr double kMark = 0.003;  // ' " ! ? -
constexpr double kLineBreakShare = 0.005;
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
        if (symbol == last && symbol == beforeLast) {
            gain = std::min(gain, kRepeatCeiling);
        }
        score += gain;
        beforeLast = last;
        last = symbol;
    }
    return score;
}

}  // namespace zarventa

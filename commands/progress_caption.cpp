/*
 * Builds the Encode progress caption from the prefix, the consumed count, "/length = " and the cut
 * percentage.
 */
#include "commands/progress_caption.h"

#include <cstdint>

namespace zarventa {
namespace {

void AppendNumber(std::u16string& text, std::uint64_t number) {
    // Twenty digits hold the largest 64-bit value. The digits are collected least significant
    // first, then appended in reverse order.
    char16_t digits[20];
    std::size_t count = 0;
    // The loop runs at least once, so 0 is written as "0".
    do {
        digits[count++] = static_cast<char16_t>(u'0' + number % 10);
        number /= 10;
    } while (number != 0);
    while (count > 0) {
        text += digits[--count];
    }
}

constexpr std::u16string_view kPrefix = u"Encoding: ";

std::u16string LengthPart(std::size_t length) {
    std::u16string part = u"/";
    AppendNumber(part, length);
    part += u" = ";
    return part;
}

// Appends the percentage and the closing "%".
void AppendPercentage(std::u16string& caption, std::size_t consumed, std::size_t length,
                      std::u16string_view decimalSeparator) {
    // Hundredths of a percent, cut: (10000 x consumed) \ length, in 64 bits.
    const std::uint64_t hundredths =
        length == 0 ? 0 : std::uint64_t{10000} * consumed / std::uint64_t{length};
    // 1/3 gives 3333 hundredths, written as 33.33. 1/2 gives 5000, written as 50 with no fraction.
    // 1/16 gives 625, written as 6.25.
    AppendNumber(caption, hundredths / 100);
    const std::uint64_t fraction = hundredths % 100;
    if (fraction != 0) {
        caption += decimalSeparator;
        // The tens digit is always written, so 1/2000 (5 hundredths) reads 0.05. Only a zero units
        // digit is dropped: 1250 gives 12.5.
        caption += static_cast<char16_t>(u'0' + fraction / 10);
        if (fraction % 10 != 0) {
            caption += static_cast<char16_t>(u'0' + fraction % 10);
        }
    }
    caption += u'%';
}

}  // namespace

std::u16string ProgressCaption(std::size_t consumed, std::size_t length,
                               std::u16string_view decimalSeparator) {
    std::u16string caption(kPrefix);
    AppendNumber(caption, consumed);
    caption += LengthPart(length);
    AppendPercentage(caption, consumed, length, decimalSeparator);
    return caption;
}

}  // namespace zarventa

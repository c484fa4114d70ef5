#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zarventa {

// "Encoding: 1/3 = 33.33%": characters consumed of the text's length, and the
// percentage cut (not rounded) to two decimals, without trailing zeros, written with
// the locale's decimal separator.
std::u16string ProgressCaption(std::size_t consumed, std::size_t length,
                               std::u16string_view decimalSeparator);

// The same caption built in place: the Encode command makes one for every symbol, so
// it reuses one buffer instead of allocating a string each time.
class ProgressCaptionWriter {
  public:
    explicit ProgressCaptionWriter(std::u16string_view decimalSeparator);
    // Valid until the next call.
    std::u16string_view Write(std::size_t consumed, std::size_t length);

  private:
    std::u16string separator_;
    std::u16string buffer_;
    // "/<length> = ", kept while the length stays the same (it nearly always does).
    std::size_t cachedLength_ = 0;
    std::u16string lengthPart_;
};

}  // namespace zarventa

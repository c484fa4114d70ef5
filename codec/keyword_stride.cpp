#include "codec/keyword_stride.h"

#include <cmath>
#include <vector>

#include "codec/symbol_alphabet.h"

namespace zarventa {
namespace {

// Collects the terms of the step formula and notes any term that has no finite value
// (division by zero, the logarithm of 0, a negative number to a fractional power, a
// character without a code value): such a keyword has no step.
class Terms {
  public:
    explicit Terms(std::span<const KeywordValue> values) : values_(values) {}

    bool failed() const { return failed_; }

    // c_i for a position that the formula uses: the empty text fails.
    double Used(std::size_t position) {
        const KeywordValue& v = values_[position - 1];
        if (v.kind == KeywordValue::Kind::kEmpty) {
            failed_ = true;
        }
        return v.kind == KeywordValue::Kind::kCode ? v.value : 0.0;
    }

    // c ^ -1 by the power function; 0 ^ -1 (an unset position) fails.
    double Reciprocal(std::size_t position) {
        const double c = Used(position);
        if (c == 0) {
            failed_ = true;
            return 0;
        }
        return std::pow(c, -1.0);
    }

    void Fail() { failed_ = true; }

  private:
    std::span<const KeywordValue> values_;
    bool failed_ = false;
};

}  // namespace

std::optional<double> StepFromKeywordValues(std::span<const KeywordValue> values) {
    const std::size_t length = values.size();
    if (length < 4) {
        return std::nullopt;
    }
    Terms terms(values);
    const double c1 = terms.Used(1);
    const double c2 = terms.Used(2);
    const double c3 = terms.Used(3);
    const double c4 = terms.Used(4);
    if (c1 == 1 || c2 == 0 || c3 == 0) {
        terms.Fail();
    }

    const double ratio = std::log(100 * c2) / std::log(c1);
    const double exponent = (1 / c3) * 4;
    if (ratio < 0 && exponent != std::floor(exponent)) {
        terms.Fail();
    }
    const double baseTerm = c4 * std::fabs(std::pow(ratio, exponent));

    double angleTerm = 0;
    if (length == 5) {
        angleTerm = std::cos(terms.Reciprocal(5));
    } else if (length == 6) {
        angleTerm = std::cos(terms.Reciprocal(5)) + std::sin(terms.Reciprocal(6));
    } else if (length == 7) {
        angleTerm = (std::cos(terms.Reciprocal(5)) + std::sin(terms.Reciprocal(6))) +
                    std::tan(terms.Reciprocal(7));
    }

    double tailSum = 0;
    for (std::size_t position = 8; position <= length; ++position) {
        tailSum += terms.Used(position);
    }

    const double step = std::floor((baseTerm + angleTerm) + tailSum);
    if (terms.failed() || !std::isfinite(step)) {
        return std::nullopt;
    }
    return step;
}

KeywordStrideResult KeywordStride(std::u16string_view keyword) {
    const std::size_t length = keyword.size();
    std::vector<KeywordValue> values(length, KeywordValue::Unset());
    const double lineBreak = LineBreakCodeValue();
    KeywordStrideResult result;

    for (std::size_t i = 0; i < length; ++i) {
        const std::optional<double> codeValue = CodeValueOf(keyword.substr(i, 1));
        values[i] = codeValue ? KeywordValue::Code(*codeValue) : KeywordValue::Empty();
        result.lastLookedUp = i;
        // The character after a line break is not looked up and stays unset.
        if (codeValue && *codeValue == lineBreak) {
            ++i;
        }
    }
    result.step = StepFromKeywordValues(values);
    return result;
}

}  // namespace zarventa

#pragma once

// What the pixel counter shows: the exact count as plain digits while they fit its
// fixed width, else a shorter form in millions ("16.8 M"), whose exact figure the
// counter's tooltip gives. Counts of up to seven digits are always plain digits.

#include <QString>
#include <cstdint>

class QFontMetrics;

namespace zarventa {

// The shorter form: millions with one decimal below 100 million, whole millions above.
QString ShortPixelCount(std::uint64_t pixels);

// The counter's text for `pixels` in a label `width` pixels wide drawn with `metrics`.
QString PixelCounterText(std::uint64_t pixels, const QFontMetrics& metrics, int width);

// Whether the counter shows the shorter form for `pixels`.
bool PixelCountShortened(std::uint64_t pixels, const QFontMetrics& metrics, int width);

}  // namespace zarventa

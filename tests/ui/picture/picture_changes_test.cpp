// What changed since the picture was opened or saved, and the line that says it.

#include "ui/picture/picture_changes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "codec/testing/noisy_carrier.h"
#include "tests/ui/picture/compared_figures.h"
#include "ui/picture/change_figures_text.h"

namespace zarventa {
namespace {

using test_support::ComparedFigures;

using namespace Qt::StringLiterals;

// Writes one pixel by index, calling BeforeWrite first while the pixel still holds the colour it
// had before the write.
void Write(PictureChanges& changes, CarrierImage& carrier, std::size_t index, Colour colour) {
    changes.BeforeWrite(carrier, index);
    carrier.SetColourAtIndex(index, colour);
}

TEST(PictureChanges, FiguresAgreeWithAComparisonOfTheWholePictures) {
    CarrierImage carrier = test_support::NoisyCarrier(40, 30, 3);
    const CarrierImage before = carrier;
    PictureChanges changes;
    // A record with no writes yet reports no changed pixels and an infinite PSNR.
    EXPECT_EQ(changes.Figures(carrier).changedPixels, 0u);
    EXPECT_TRUE(std::isinf(changes.Figures(carrier).psnr));

    // Some pixels written more than once, one written back to its own colour, one
    // written with the colour it had.
    Write(changes, carrier, 5, ColourOf(1, 2, 3));
    // Pixel 5 is written twice; only its final colour against the original matters, so it counts
    // once.
    Write(changes, carrier, 5, ColourOf(200, 2, 3));
    Write(changes, carrier, 77, before.ColourAtIndex(77) ^ 0x010101u);
    // Writing a pixel's own colour goes through BeforeWrite but changes nothing, so pixel 1199 is
    // not counted.
    Write(changes, carrier, 1199, before.ColourAtIndex(1199));
    Write(changes, carrier, 600, ColourOf(0, 0, 0));
    // Pixel 600 is blackened and then given its original colour back, so it ends unchanged.
    Write(changes, carrier, 600, before.ColourAtIndex(600));
    Write(changes, carrier, 0, ColourOf(255, 255, 255));

    const ChangeFigures figures = changes.Figures(carrier);
    EXPECT_EQ(figures, ComparedFigures(before, carrier));
    // Three remain changed: indices 0, 5 and 77.
    EXPECT_EQ(figures.changedPixels, 3u);

    std::vector<std::pair<int, int>> marked;
    changes.ForEachChangedPixel(carrier, [&](int x, int y) { marked.emplace_back(x, y); });
    // Sorted so the check does not depend on the order in which ForEachChangedPixel visits the
    // pixels.
    std::ranges::sort(marked);
    // In the 40-wide picture index 77 is x 37, y 1, while indices 0 and 5 lie on the first row.
    EXPECT_EQ(marked, (std::vector<std::pair<int, int>>{{0, 0}, {5, 0}, {37, 1}}));

    // The picture as it is now becomes the reference.
    changes.Reset();
    // After Reset the current picture is the baseline, so the later comparison is against the copy
    // taken here, not the noisy original.
    EXPECT_EQ(changes.Figures(carrier).changedPixels, 0u);
    const CarrierImage saved = carrier;
    Write(changes, carrier, 77, ColourOf(9, 9, 9));
    EXPECT_EQ(changes.Figures(carrier), ComparedFigures(saved, carrier));
}

TEST(PictureChanges, TheLargestChangeAndPsnrOfOneChannel) {
    CarrierImage carrier(10, 10, ColourOf(100, 100, 100));
    PictureChanges changes;
    // Only green moves, from 100 to 129, so the largest channel change is 29.
    Write(changes, carrier, 42, ColourOf(100, 129, 100));
    const ChangeFigures figures = changes.Figures(carrier);
    EXPECT_EQ(figures.changedPixels, 1u);
    EXPECT_EQ(figures.largestChannelChange, 29);
    // MSE = 29^2 / 300.
    EXPECT_DOUBLE_EQ(figures.psnr, 10 * std::log10(255.0 * 255.0 * 300 / (29.0 * 29.0)));
}

TEST(PictureChanges, AWriteOutsideThePictureOrOnAPictureOfAnotherSizeIsSafe) {
    CarrierImage carrier(4, 4);
    PictureChanges changes;
    // Index 16 is one past the last of the 16 pixels of a 4 by 4 picture.
    changes.BeforeWrite(carrier, 16);  // outside: ignored
    Write(changes, carrier, 3, ColourOf(1, 1, 1));
    // Another picture, without a Reset: the old record cannot speak for it.
    CarrierImage larger(100, 100);
    // Index 9999 is the last pixel of the 100 by 100 picture.
    Write(changes, larger, 9999, ColourOf(2, 2, 2));
    const ChangeFigures figures = changes.Figures(larger);
    // Only the pixel written on the larger picture is counted; the write to pixel 3 of the small
    // one does not carry over.
    EXPECT_EQ(figures.changedPixels, 1u);
    EXPECT_EQ(figures.largestChannelChange, 2);
}

TEST(ChangeFiguresText, SaysNoChangesOrTheThreeFiguresInTheLocalesWay) {
    const QLocale c = QLocale::c();
    // The C locale groups no digits and uses a decimal point; German groups thousands with a point
    // and uses a decimal comma, as the last case shows.
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case {
        ChangeFigures figures;
        QLocale locale;
        QString text;
    };
    const Case cases[] = {
        {{0, 0, std::numeric_limits<double>::infinity()}, c, u"no changes"_s},
        {{1, 29, 71.0345}, c, u"1 pixel changed, largest channel change 29, PSNR 71.03 dB"_s},
        {{12345, 3, 48.5}, c, u"12345 pixels changed, largest channel change 3, PSNR 48.50 dB"_s},
        {{12345, 3, 48.5},
         german,
         u"12.345 pixels changed, largest channel change 3, PSNR 48,50 dB"_s},
    };
    // PSNR is rounded to two decimals, 71.0345 giving 71.03 and 48.5 giving 48.50, and one changed
    // pixel takes the singular word.
    for (const Case& one : cases) {
        EXPECT_EQ(ChangeFiguresText(one.figures, one.locale), one.text);
    }
}

}  // namespace
}  // namespace zarventa

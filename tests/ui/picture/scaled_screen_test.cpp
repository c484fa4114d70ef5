// On a screen scaled by 2: the picture window's 100 % shows one picture pixel on one
// device pixel, and the window's icon stays sharp.

#include <QCheckBox>

#include "tests/ui/window_fixture.h"
#include "ui/picture/picture_canvas.h"
#include "ui/picture/picture_window.h"
#include "ui/window/app_icon.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

TEST_F(WindowTest, TheScreenIsScaledByTwo) {
    EXPECT_DOUBLE_EQ(window->devicePixelRatioF(), 2);
}

TEST_F(WindowTest, AtOneHundredPerCentOnePicturePixelIsOneDevicePixel) {
    // A checkerboard of single pixels: any scaling shows as a wrong neighbour.
    CarrierImage checkerboard(64, 48);
    for (int y = 0; y < checkerboard.Height(); ++y) {
        for (int x = 0; x < checkerboard.Width(); ++x) {
            checkerboard.SetColour(x, y,
                                   (x + y) % 2 == 0 ? ColourOf(0, 0, 0) : ColourOf(255, 255, 255));
        }
    }
    window->ShowPicture(checkerboard);
    Action("mnuShowPicture")->trigger();
    auto* shown = window->findChild<PictureWindow*>();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    PictureCanvas& canvas = shown->Canvas();
    canvas.ActualSize();
    EXPECT_TRUE(shown->windowTitle().endsWith(u" at 100 %"_s));

    const QImage shot = canvas.viewport()->grab().toImage();
    ASSERT_EQ(shot.width(), canvas.viewport()->width() * 2);
    const QPoint origin = canvas.ViewportPositionOf(0, 0) * 2;
    int wrong = 0;
    for (int y = 0; y < checkerboard.Height(); ++y) {
        for (int x = 0; x < checkerboard.Width(); ++x) {
            const QRgb expected = (x + y) % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            wrong += (shot.pixel(origin + QPoint(x, y)) | 0xFF000000u) != expected ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0);
    // The picture takes half as many of the window's (scaled) pixels as it has.
    EXPECT_EQ(canvas.ViewportPositionOf(64, 48) - canvas.ViewportPositionOf(0, 0), QPoint(32, 24));
}

TEST_F(WindowTest, TheIconIsSharpOnTheScaledScreen) {
    const QImage icon = AppIconImage().convertToFormat(QImage::Format_ARGB32);
    const QImage shown = window->windowIcon()
                             .pixmap(QSize(32, 32), window->devicePixelRatioF())
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), QSize(64, 64));
    int blurred = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            blurred += shown.pixel(x, y) != icon.pixel(x / 2, y / 2) ? 1 : 0;
        }
    }
    EXPECT_EQ(blurred, 0);
}

}  // namespace
}  // namespace zarventa::test_support

// The picture window's place beside the main window, its round zoom steps, and marks
// that stay a few screen pixels wide at any zoom.

#include <QCheckBox>
#include <QScreen>

#include "commands/dialog_texts.h"
#include "tests/ui/window_fixture.h"
#include "ui/picture/picture_canvas.h"
#include "ui/picture/picture_window.h"
#include "ui/picture/zoom_steps.h"

namespace zarventa::testing {
namespace {

using namespace Qt::StringLiterals;

TEST(ZoomSteps, StepThroughRoundPercentagesFromAnyZoom) {
    struct Case {
        double from;
        double above;
        double below;
    };
    for (const Case& step :
         {Case{1, 1.5, 0.67}, Case{0.6615, 0.67, 0.5}, Case{0.8268, 1, 0.67}, Case{0.67, 1, 0.5},
          Case{0.5, 0.67, 0.33}, Case{0.33, 0.5, 0.25}, Case{0.25, 0.33, 0.2}, Case{1.5, 2, 1},
          Case{2, 3, 1.5}, Case{3, 4, 2}, Case{4, 6, 3}, Case{1.034, 1.5, 1}, Case{64, 64, 48},
          Case{0.01, 0.02, 0.01}, Case{0.004, 0.01, 0.01}}) {
        EXPECT_DOUBLE_EQ(ZoomStepAbove(step.from), step.above) << step.from;
        EXPECT_DOUBLE_EQ(ZoomStepBelow(step.from), step.below) << step.from;
    }
}

class PictureWindowPlaceTest : public WindowTest {
  protected:
    PictureWindow& Open() {
        Action("mnuShowPicture")->trigger();
        auto* shown = window->findChild<PictureWindow*>();
        EXPECT_NE(shown, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
        return *shown;
    }
};

TEST_F(PictureWindowPlaceTest, OpensBesideTheMainWindowOnTheSideWithRoom) {
    const QRect screen = window->screen()->availableGeometry();
    window->ShowPicture(CarrierImage(40, 30));
    struct Case {
        const char* where;
        QPoint mainAt;
        bool toTheRight;
    };
    for (const Case& place :
         {Case{"main window at the left", screen.topLeft(), true},
          Case{"main window at the right",
               QPoint(screen.right() + 1 - window->frameGeometry().width(), screen.top() + 40),
               false}}) {
        SCOPED_TRACE(place.where);
        window->move(place.mainAt);
        PictureWindow& shown = Open();
        const QRect main = window->frameGeometry();
        const QRect picture = shown.frameGeometry();
        EXPECT_FALSE(picture.intersects(main));
        EXPECT_TRUE(screen.contains(picture));
        EXPECT_EQ(picture.left() > main.right(), place.toTheRight);
        EXPECT_EQ(picture.top(), main.top());
        shown.close();
        delete &shown;  // placed anew at the next opening
    }
}

// Without room beside it, it covers as little of the main window as it can.
TEST_F(PictureWindowPlaceTest, WithoutRoomBesideItCoversAsLittleAsItCan) {
    const QRect screen = window->screen()->availableGeometry();
    window->ShowPicture(CarrierImage(40, 30));
    window->move(screen.left() + 150, screen.top());
    PictureWindow& shown = Open();
    const QRect picture = shown.frameGeometry();
    EXPECT_EQ(picture.right(), screen.right());
    EXPECT_GT(picture.left(), window->frameGeometry().left());
}

// At every zoom each changed pixel is a magenta core of at least 3 × 3 screen pixels,
// ringed in black or white.
TEST_F(PictureWindowPlaceTest, EveryChangedPixelIsAMarkOfAFewScreenPixelsAtAnyZoom) {
    const CarrierImage opened(1800, 1200, ColourOf(128, 128, 128));
    window->ShowPicture(opened);
    window->Host().ReplaceMessage(u"Marks");
    Action("mnuEncode")->trigger();
    ASSERT_EQ(DialogTextsOf(platform), std::vector{QStringOf(texts::kEncodingComplete)});
    std::vector<QPoint> changed;
    for (int y = 0; y < opened.Height(); ++y) {
        for (int x = 0; x < opened.Width(); ++x) {
            if (window->Picture().Carrier().ColourAt(x, y) != opened.ColourAt(x, y)) {
                changed.emplace_back(x, y);
            }
        }
    }
    ASSERT_FALSE(changed.empty());
    PictureWindow& shown = Open();
    shown.findChild<QCheckBox*>(u"show changes"_s)->setChecked(true);
    PictureCanvas& canvas = shown.Canvas();
    canvas.FitToWindow();
    for (int zoomStep = 0; zoomStep < 3; ++zoomStep) {
        SCOPED_TRACE(canvas.Zoom());
        const QImage shot = canvas.viewport()->grab().toImage();
        for (const QPoint pixel : changed) {
            const QPoint at = canvas.ViewportPositionOf(pixel.x(), pixel.y());
            if (!shot.rect().adjusted(3, 3, -3, -3).contains(at)) {
                continue;
            }
            int magenta = 0;
            int ring = 0;
            for (int dy = -3; dy <= 3; ++dy) {
                for (int dx = -3; dx <= 3; ++dx) {
                    const QRgb colour = shot.pixel(at + QPoint(dx, dy)) | 0xFF000000u;
                    magenta += colour == PictureCanvas::kMarkColour ? 1 : 0;
                    ring += colour == qRgb(0, 0, 0) || colour == qRgb(255, 255, 255) ? 1 : 0;
                }
            }
            EXPECT_GE(magenta, 9) << pixel.x() << "," << pixel.y();
            EXPECT_GE(ring, 8) << pixel.x() << "," << pixel.y();
        }
        canvas.ZoomIn();
    }
}

}  // namespace
}  // namespace zarventa::testing

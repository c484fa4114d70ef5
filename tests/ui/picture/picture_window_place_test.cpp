// The picture window's place beside the main window, its round zoom steps, and marks
// that stay a few screen pixels wide at any zoom.

#include <QCheckBox>
#include <QScreen>

#include "commands/dialog_texts.h"
#include "tests/ui/window_fixture.h"
#include "ui/picture/picture_canvas.h"
#include "ui/picture/picture_document.h"
#include "ui/picture/picture_window.h"
#include "ui/picture/picture_window_placement.h"
#include "ui/picture/zoom_steps.h"

namespace zarventa::test_support {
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

// A 1600 x 1000 screen, the main window (402 x 397 with a frame of 2 + 2 by 24 + 2) at
// its left, in its centre and at its right, and a picture larger than the screen: the
// picture window goes on the side with room, as large as that room, and never covers
// the main window or leaves the screen.
TEST(PlacePictureWindow, GoesBesideTheMainWindowAndFitsTheFreeArea) {
    const QRect screen(0, 0, 1600, 1000);
    const QSize frame(4, 26);
    const QSize mainSize = QSize(402, 397) + frame;
    struct Case {
        const char* where;
        QPoint mainAt;
        bool toTheRight;
    };
    for (const Case& c : {Case{"left", QPoint(0, 0), true},
                          Case{"centre", QPoint((1600 - mainSize.width()) / 2, 290), true},
                          Case{"right", QPoint(1600 - mainSize.width(), 100), false}}) {
        SCOPED_TRACE(c.where);
        const QRect main(c.mainAt, mainSize);
        for (const QSize picture : {QSize(3000, 2000), QSize(640, 480), QSize(20, 15)}) {
            SCOPED_TRACE(picture.width());
            const QSize wanted = picture + QSize(12, 70);
            const WindowPlacement place =
                PlacePictureWindow({screen, main, frame, wanted, QSize(320, 240)});
            const QRect outer(place.frameTopLeft, place.size + frame);
            EXPECT_TRUE(screen.contains(outer));
            EXPECT_FALSE(outer.intersects(main));
            EXPECT_EQ(outer.left() > main.right(), c.toTheRight);
            const int room =
                c.toTheRight ? screen.right() - main.right() - 8 : main.left() - screen.left() - 8;
            EXPECT_EQ(place.size.width(),
                      std::max(320, std::min(wanted.width(), room - frame.width())));
            EXPECT_EQ(place.size.height(),
                      std::max(240, std::min(wanted.height(), 1000 - frame.height())));
            EXPECT_GE(place.size.width(), 320);
            EXPECT_GE(place.size.height(), 240);
        }
    }
}

// Without room for even the least window on either side, it covers as little as it can.
TEST(PlacePictureWindow, WithoutRoomOnEitherSideItStaysOnTheScreen) {
    const QRect screen(0, 0, 800, 600);
    const QRect main(150, 0, 500, 400);
    const WindowPlacement place =
        PlacePictureWindow({screen, main, QSize(4, 26), QSize(2000, 2000), QSize(320, 240)});
    const QRect outer(place.frameTopLeft, place.size + QSize(4, 26));
    EXPECT_TRUE(screen.contains(outer));
    EXPECT_EQ(outer.right(), screen.right());
    EXPECT_EQ(place.size, QSize(320, 600 - 26));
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

// The picture view's focus frame is three pixels deep in two colours, so that it shows
// on any picture, even one of the highlight's own colour (a blue sky).
TEST_F(PictureWindowPlaceTest, ThePictureViewsFocusFrameShowsOnAnyPicture) {
    const QColor highlight = pictureView->palette().color(QPalette::Highlight);
    const QColor inner = pictureView->palette().color(QPalette::HighlightedText);
    for (const QColor& sky : {highlight, inner, QColor(Qt::black)}) {
        SCOPED_TRACE(sky.name().toStdString());
        window->ShowPicture(CarrierImage(
            40, 30,
            ColourOf(static_cast<std::uint8_t>(sky.red()), static_cast<std::uint8_t>(sky.green()),
                     static_cast<std::uint8_t>(sky.blue()))));
        pictureView->setFocus();
        ASSERT_TRUE(pictureView->hasFocus());
        const QImage shot = pictureView->grab().toImage();
        // Along the middle of each edge, inward: the first three pixels are frame, and
        // at least one of them differs from the picture.
        const QPoint middles[] = {{20, 0}, {20, 29}, {0, 15}, {39, 15}};
        const QPoint inward[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
        for (int edge = 0; edge < 4; ++edge) {
            int frame = 0;
            for (int depth = 0; depth < 3; ++depth) {
                const QColor seen = shot.pixelColor(middles[edge] + inward[edge] * depth);
                frame += seen.rgb() != sky.rgb() ? 1 : 0;
            }
            EXPECT_GE(frame, 1) << "edge " << edge;
            const QColor beyond = shot.pixelColor(middles[edge] + inward[edge] * 4);
            EXPECT_EQ(beyond.rgb(), sky.rgb()) << "edge " << edge;
        }
        EXPECT_EQ(shot.pixelColor(20, 0).rgb(), highlight.rgb());
        EXPECT_EQ(shot.pixelColor(20, 1).rgb(), highlight.rgb());
        EXPECT_EQ(shot.pixelColor(20, 2).rgb(), inner.rgb());
    }
}

// Marks of the pixels in the picture's corners, on the edges of the view, are drawn
// whole: moved inward rather than cut in half.
TEST_F(PictureWindowPlaceTest, MarksAtTheEdgesOfTheViewAreDrawnWhole) {
    window->ShowPicture(CarrierImage(1800, 1200, ColourOf(128, 128, 128)));
    PictureDocument& document = window->Picture();
    const std::vector<QPoint> corners = {{0, 0}, {1799, 0}, {0, 1199}, {1799, 1199}};
    for (const QPoint corner : corners) {
        document.BeforeWrite(static_cast<std::size_t>(corner.y()) * 1800 +
                             static_cast<std::size_t>(corner.x()));
        document.Carrier().SetColour(corner.x(), corner.y(), ColourOf(140, 128, 128));
    }
    document.Refresh(true);
    PictureWindow& shown = Open();
    shown.findChild<QCheckBox*>(u"show changes"_s)->setChecked(true);
    PictureCanvas& canvas = shown.Canvas();
    canvas.FitToWindow();
    const QImage shot = canvas.viewport()->grab().toImage();
    for (const QPoint corner : corners) {
        const QPoint at = canvas.ViewportPositionOf(corner.x(), corner.y());
        int magenta = 0;
        for (int dy = -6; dy <= 6; ++dy) {
            for (int dx = -6; dx <= 6; ++dx) {
                const QPoint near = at + QPoint(dx, dy);
                if (shot.rect().contains(near)) {
                    magenta +=
                        (shot.pixel(near) | 0xFF000000u) == PictureCanvas::kMarkColour ? 1 : 0;
                }
            }
        }
        EXPECT_GE(magenta, 9) << corner.x() << "," << corner.y();
    }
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
}  // namespace zarventa::test_support

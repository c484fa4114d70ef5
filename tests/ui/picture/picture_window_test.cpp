// The picture window: opened from the menu, Ctrl+P and a double-click on the picture,
// zoomed and panned, and what the commands changed in the picture.

#include "ui/picture/picture_window.h"

#include <QCheckBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "codec/testing/noisy_carrier.h"
#include "commands/dialog_texts.h"
#include "tests/support/test_files.h"
#include "tests/ui/picture/compared_figures.h"
#include "tests/ui/window_fixture.h"
#include "ui/picture/change_figures_text.h"
#include "ui/picture/picture_canvas.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

class PictureWindowTest : public WindowTest {
  protected:
    PictureWindow* Shown() {
        auto* shown = window->findChild<PictureWindow*>();
        if (shown != nullptr && !QTest::qWaitForWindowExposed(shown)) {
            return nullptr;
        }
        return shown;
    }

    PictureWindow& OpenFromMenu() {
        Action("mnuShowPicture")->trigger();
        PictureWindow* shown = Shown();
        EXPECT_NE(shown, nullptr);
        return *shown;
    }

    QString Figures(PictureWindow& pictureWindow) {
        return pictureWindow.findChild<QLabel*>(u"change figures"_s)->text();
    }

    // Encodes `message` and checks that it went through.
    void Encode(const QString& message) {
        window->Host().ReplaceMessage(message.toStdU16String());
        platform.messageDialogs.shown.clear();
        Action("mnuEncode")->trigger();
        EXPECT_EQ(DialogTexts(), std::vector{QStringOf(texts::kEncodingComplete)});
    }

    static QRgb ColourAt(const QImage& shot, QPoint where) {
        return shot.pixel(where) | 0xFF000000u;
    }
};

// The three ways in, and one window for all of them.
TEST_F(PictureWindowTest, OpensFromTheMenuCtrlPAndADoubleClickOnThePicture) {
    window->ShowPicture(NoisyCarrier(30, 20, 1));
    EXPECT_EQ(Shown(), nullptr);

    QTest::keyClick(messageBox, Qt::Key_P, Qt::ControlModifier);
    PictureWindow* byKey = Shown();
    ASSERT_NE(byKey, nullptr);
    EXPECT_TRUE(byKey->isVisible());
    EXPECT_TRUE(byKey->isWindow());
    byKey->close();
    EXPECT_FALSE(byKey->isVisible());

    QTest::mouseDClick(pictureView, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(Shown(), byKey);
    EXPECT_TRUE(byKey->isVisible());

    EXPECT_EQ(&OpenFromMenu(), byKey);
    EXPECT_EQ(window->findChildren<PictureWindow*>().size(), 1);
    // The main window is not blocked: its commands still run.
    TypeMessage(u"still typing"_s);
    EXPECT_EQ(window->Host().Message(), u"still typing");
}

// The program ends with its main window, the picture window open or not.
TEST_F(PictureWindowTest, ExitEndsTheProgramWithThePictureWindowOpen) {
    OpenFromMenu();
    QMetaObject::invokeMethod(Action("mnuExit"), &QAction::trigger, Qt::QueuedConnection);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PictureWindowTest, ShowsTheWholePictureScaledToFitThenZoomsWithTheKeys) {
    window->ShowPicture(NoisyCarrier(3000, 2000, 2));
    PictureWindow& shown = OpenFromMenu();
    PictureCanvas& canvas = shown.Canvas();
    const QSize room = canvas.viewport()->size();
    EXPECT_TRUE(canvas.FitsWindow());
    EXPECT_LE(std::ceil(3000 * canvas.Zoom()), room.width());
    EXPECT_LE(std::ceil(2000 * canvas.Zoom()), room.height());
    EXPECT_TRUE(std::ceil(3000 * canvas.Zoom()) >= room.width() - 1 ||
                std::ceil(2000 * canvas.Zoom()) >= room.height() - 1);
    EXPECT_EQ(canvas.ViewportPositionOf(0, 0).x(),
              (room.width() - static_cast<int>(std::ceil(3000 * canvas.Zoom()))) / 2);

    canvas.setFocus();
    QTest::keyClick(&canvas, Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(canvas.Zoom(), 1);
    EXPECT_FALSE(canvas.FitsWindow());
    EXPECT_TRUE(shown.windowTitle().endsWith(u" at 100 %"_s)) << shown.windowTitle().toStdString();
    // Round steps: 150 %, 200 %.
    QTest::keyClick(&canvas, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(canvas.Zoom(), 1.5);
    QTest::keyClick(&canvas, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(canvas.Zoom(), 2);
    QTest::keyClick(&canvas, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(&canvas, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(canvas.Zoom(), 1);
    // Never smaller than the whole picture in the window, never larger than 64 times.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(&canvas, Qt::Key_Minus, Qt::ControlModifier);
    }
    EXPECT_LE(std::ceil(3000 * canvas.Zoom()), room.width());
    for (int i = 0; i < 80; ++i) {
        QTest::keyClick(&canvas, Qt::Key_Plus, Qt::ControlModifier);
    }
    EXPECT_DOUBLE_EQ(canvas.Zoom(), PictureCanvas::kLargestZoom);
}

// The wheel zooms about the pointer; the scroll bars and a drag pan.
TEST_F(PictureWindowTest, TheWheelZoomsAboutThePointerAndADragPans) {
    window->ShowPicture(NoisyCarrier(2000, 1500, 3));
    PictureCanvas& canvas = OpenFromMenu().Canvas();
    canvas.ActualSize();
    QWidget* viewport = canvas.viewport();
    const QPoint pointer(viewport->width() / 3, viewport->height() / 4);
    // The picture point under the pointer, in picture pixels.
    const auto pointUnder = [&] {
        const QPoint origin = canvas.ViewportPositionOf(0, 0);
        return QPointF(pointer - origin) / canvas.Zoom();
    };
    const QPointF before = pointUnder();
    QWheelEvent wheel(pointer, viewport->mapToGlobal(pointer), {}, {0, 240}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_DOUBLE_EQ(canvas.Zoom(), 2);  // two notches: 150 %, 200 %
    EXPECT_NEAR(pointUnder().x(), before.x(), 1);
    EXPECT_NEAR(pointUnder().y(), before.y(), 1);

    const QPoint origin = canvas.ViewportPositionOf(0, 0);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    QTest::mouseMove(viewport, QPoint(150, 170));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(150, 170));
    EXPECT_EQ(canvas.ViewportPositionOf(0, 0), origin + QPoint(-50, -30));

    canvas.horizontalScrollBar()->setValue(canvas.horizontalScrollBar()->value() + 7);
    EXPECT_EQ(canvas.ViewportPositionOf(0, 0), origin + QPoint(-57, -30));
}

TEST_F(PictureWindowTest, FollowsEachEncodeWithTheChangedPixelsLargestChangeAndPsnr) {
    const CarrierImage opened = NoisyCarrier(64, 48, 4);
    window->ShowPicture(opened);
    PictureWindow& shown = OpenFromMenu();
    EXPECT_EQ(Figures(shown), u"no changes");

    Encode(u"Meet me at noon."_s);
    const ChangeFigures first = ComparedFigures(opened, window->Picture().Carrier());
    ASSERT_GT(first.changedPixels, 0u);
    EXPECT_LE(first.changedPixels, 19u);  // the message and the terminator
    EXPECT_EQ(Figures(shown), ChangeFiguresText(first));

    // A second Encode is measured against the picture as opened, not as the first left it.
    Encode(u"Something else entirely, and longer."_s);
    const ChangeFigures second = ComparedFigures(opened, window->Picture().Carrier());
    EXPECT_NE(second, first);
    EXPECT_EQ(Figures(shown), ChangeFiguresText(second));

    // Saved: the saved picture is the new reference. Opened again: so is the opened one.
    QTemporaryDir directory;
    const QString path = directory.filePath(u"encoded.bmp"_s);
    platform.fileDialogs.answers.push_back(path);
    Action("mnuSave")->trigger();
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(Figures(shown), u"no changes");
    Encode(u"abc"_s);
    EXPECT_NE(Figures(shown), u"no changes");
    window->OpenPictureFile(path);
    EXPECT_EQ(Figures(shown), u"no changes");
}

// The marks: the changed pixels in magenta, at 100 % and when a large picture is
// reduced to fit, where each still covers a screen pixel; off, the picture itself.
TEST_F(PictureWindowTest, MarksEveryChangedPixelAtAnyZoom) {
    for (const QSize size : {QSize(40, 30), QSize(2400, 1800)}) {
        SCOPED_TRACE(size.width());
        const CarrierImage opened(size.width(), size.height(), ColourOf(40, 160, 80));
        window->ShowPicture(opened);
        Encode(u"Hidden in plain sight."_s);
        std::vector<QPoint> changed;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                if (window->Picture().Carrier().ColourAt(x, y) != opened.ColourAt(x, y)) {
                    changed.emplace_back(x, y);
                }
            }
        }
        ASSERT_FALSE(changed.empty());

        PictureWindow& shown = OpenFromMenu();
        PictureCanvas& canvas = shown.Canvas();
        canvas.FitToWindow();
        if (size.width() < 100) {
            canvas.ActualSize();
        }
        ASSERT_EQ(canvas.Zoom() < 1, size.width() > 100);
        QImage shot = canvas.viewport()->grab().toImage();
        for (const QPoint pixel : changed) {
            const Colour now = window->Picture().Carrier().ColourAt(pixel.x(), pixel.y());
            if (canvas.Zoom() >= 1) {
                EXPECT_EQ(ColourAt(shot, canvas.ViewportPositionOf(pixel.x(), pixel.y())),
                          qRgb(RedOf(now), GreenOf(now), BlueOf(now)));
            }
        }

        shown.findChild<QCheckBox*>(u"show changes"_s)->setChecked(true);
        shot = canvas.viewport()->grab().toImage();
        for (const QPoint pixel : changed) {
            EXPECT_EQ(ColourAt(shot, canvas.ViewportPositionOf(pixel.x(), pixel.y())),
                      PictureCanvas::kMarkColour)
                << pixel.x() << "," << pixel.y();
        }
        if (canvas.Zoom() >= 1) {
            // A mark reaches a few screen pixels around its pixel: one farther away
            // shows the picture.
            const auto apart = [&](int x, int y) {
                return std::ranges::none_of(changed, [&](const QPoint& pixel) {
                    return std::abs(pixel.x() - x) <= 3 && std::abs(pixel.y() - y) <= 3;
                });
            };
            int x = 0;
            int y = 0;
            while (!apart(x, y)) {
                x = (x + 1) % size.width();
                y += x == 0 ? 1 : 0;
            }
            EXPECT_EQ(ColourAt(shot, canvas.ViewportPositionOf(x, y)), qRgb(40, 160, 80));
        }
        shown.findChild<QCheckBox*>(u"show changes"_s)->setChecked(false);
        shown.close();
    }
}

}  // namespace
}  // namespace zarventa::test_support

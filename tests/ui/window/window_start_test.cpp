/*
 * Checks the main window as the WindowTest fixture makes it: the default texts and counters, an
 * empty operation state, and a blank 400 by 300 carrier in the window colour that also serves as
 * the host's pixels. It then checks fixed control places across resizes, the 402 by 397 client
 * area, the window flags, centring, the indexed 32 by 32 icon and the tab order. The last tests
 * call ShowPicture, which resizes and shows the picture view and sets the pixel counter. The
 * fixture's widget pointers, such as keywordBox, messageBox, pictureView and the counters, are
 * shared by every test.
 */
#include <QMenuBar>
#include <QScreen>

#include "tests/ui/window_fixture.h"
#include "ui/window/app_icon.h"
#include "ui/window/window_layout.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

TEST_F(WindowTest, StartsWithTheDefaults) {
    EXPECT_EQ(window->objectName(), u"frmSteg");
    EXPECT_EQ(window->windowTitle(), u"Zarventa v1.60");
    EXPECT_EQ(keywordBox->text(), u"Tamik");
    EXPECT_TRUE(messageBox->toPlainText().isEmpty());
    EXPECT_TRUE(window->Host().Message().empty());
    EXPECT_EQ(lengthCounter->text(), u"0");
    EXPECT_EQ(pixelCounter->text(), u"0");
    EXPECT_EQ(Find<QLabel>("lblKey")->text(), u"Keyword:");
    EXPECT_EQ(messageLabel->text(), u"Message:");
    EXPECT_TRUE(lengthCounter->alignment().testFlag(Qt::AlignHCenter));
    EXPECT_TRUE(pixelCounter->alignment().testFlag(Qt::AlignHCenter));
    EXPECT_FALSE(pictureView->isVisible());
    EXPECT_EQ(window->focusWidget(), keywordBox);
    EXPECT_EQ(QApplication::focusWidget(), keywordBox);

    // Before any command runs, the operation state is all zero: no step, both flags clear, no
    // retries and no saved message.
    const OperationState& state = window->Host().State();
    EXPECT_EQ(state.step, 0);
    EXPECT_EQ(state.cancelFlag, kFlagClear);
    EXPECT_EQ(state.verifyingFlag, kFlagClear);
    EXPECT_EQ(state.retryCount, 0);
    EXPECT_TRUE(state.savedMessage.empty());
}

TEST_F(WindowTest, ThePictureViewHoldsABlankImageInTheWindowColour) {
    const CarrierImage& image = window->Picture().Carrier();
    ASSERT_EQ(image.Width(), 400);
    ASSERT_EQ(image.Height(), 300);
    // The expected colour is taken from the view's palette, so the check holds in whatever colour
    // the style gives the window.
    const QColor fill = pictureView->palette().color(QPalette::Window);
    const Colour expected =
        ColourOf(static_cast<std::uint8_t>(fill.red()), static_cast<std::uint8_t>(fill.green()),
                 static_cast<std::uint8_t>(fill.blue()));
    for (const Colour colour : image.Pixels()) {
        ASSERT_EQ(colour, expected);
    }
    // The host's pixel access must be the very carrier object the picture holds, not a copy.
    EXPECT_EQ(&window->Host().Pixels(), static_cast<PixelAccess*>(&window->Picture().Carrier()));
}

struct Placement {
    const char* objectName;
    QRect geometry;
};

TEST_F(WindowTest, ControlsStandAtTheirPlacesAndKeepThemWhenTheWindowIsResized) {
    // Fixed rectangles. The loop below checks them at the starting size, a larger one and a
    // smaller one, so no control may move or stretch with the window.
    const Placement placements[] = {
        {"lblKey", {0, 0, 49, 17}},     {"txtKey", {56, 0, 345, 19}}, {"lblMsg", {0, 24, 49, 17}},
        {"rtbMsg", {56, 24, 345, 65}},  {"lblLn", {0, 40, 49, 17}},   {"lblLnP", {0, 72, 49, 17}},
        {"picSteg", {0, 96, 400, 300}},
    };
    const QSize sizes[] = {window->size(), {700, 650}, {200, 150}};
    for (const QSize& size : sizes) {
        window->resize(size);
        QApplication::processEvents();
        for (const Placement& placement : placements) {
            EXPECT_EQ(Find<QWidget>(placement.objectName)->geometry(), placement.geometry)
                << placement.objectName << " in a window of " << size.width() << " x "
                << size.height();
        }
    }
}

// The client area begins directly under the menu bar, and the window is exactly as wide as it.
TEST_F(WindowTest, HasAClientAreaOf402By397BelowTheMenuBar) {
    const QWidget* client = window->centralWidget();
    EXPECT_EQ(client->size(), QSize(402, 397));
    EXPECT_EQ(client->geometry().top(), window->menuBar()->geometry().bottom() + 1);
    EXPECT_EQ(window->width(), 402);
}

TEST_F(WindowTest, HasNoMaximizeButtonButCanBeMinimizedAndClosed) {
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
}

// A tolerance of 2 in Manhattan length allows for rounding when the centre is computed on an odd
// size.
TEST_F(WindowTest, StandsAtTheCentreOfTheScreen) {
    const QPoint screenCentre = window->screen()->availableGeometry().center();
    const QPoint windowCentre = window->geometry().center();
    EXPECT_LE((windowCentre - screenCentre).manhattanLength(), 2)
        << windowCentre.x() << "," << windowCentre.y();
}

TEST_F(WindowTest, CarriesItsOwn32By32IconIn256Colours) {
    const QImage icon = AppIconImage();
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.format(), QImage::Format_Indexed8);
    EXPECT_LE(icon.colorCount(), 256);
    EXPECT_GT(icon.colorCount(), 1);
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_TRUE(window->windowIcon().availableSizes().contains(QSize(32, 32)));
}

// The picture view is shown first, because a hidden view is skipped in the tab chain.
TEST_F(WindowTest, TabsFromThePictureViewToTheKeywordToTheMessage) {
    window->ShowPicture(CarrierImage(20, 15));
    pictureView->setFocus();
    QTest::keyClick(pictureView, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), keywordBox);
    QTest::keyClick(keywordBox, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), messageBox);
    // Tab leaves the message box instead of typing a tab character, so the text stays empty.
    QTest::keyClick(messageBox, Qt::Key_Tab);  // moves on: no tab character is typed
    EXPECT_EQ(messageBox->toPlainText(), QString());
    EXPECT_NE(QApplication::focusWidget(), messageBox);
    keywordBox->setFocus();
    QTest::keyClick(keywordBox, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), pictureView);
}

// With the view hidden, back-tab from the keyword box must not land on it.
TEST_F(WindowTest, AHiddenPictureViewTakesNoFocus) {
    messageBox->setFocus();
    QTest::keyClick(keywordBox, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_NE(QApplication::focusWidget(), pictureView);
}

// A 20 by 15 picture moves the view to (0, 96) at exactly that size, and the counter shows 20 × 15
// = 300 pixels.
TEST_F(WindowTest, ShowingAPictureSizesAndShowsTheView) {
    EXPECT_TRUE(window->ShowPicture(CarrierImage(20, 15, ColourOf(1, 2, 3))));
    EXPECT_TRUE(pictureView->isVisible());
    EXPECT_EQ(pictureView->geometry(), QRect(0, 96, 20, 15));
    EXPECT_EQ(pixelCounter->text(), u"300");
    EXPECT_EQ(window->Picture().Carrier().ColourAt(19, 14), ColourOf(1, 2, 3));
}

// The view is grabbed as it paints, so one odd pixel at (2, 1) shows that pixels are drawn at
// their own places without scaling.
TEST_F(WindowTest, ThePictureViewPaintsTheCarrierPixels) {
    CarrierImage image(4, 3, ColourOf(10, 20, 30));
    image.SetColour(2, 1, ColourOf(200, 100, 50));
    window->ShowPicture(std::move(image));
    const QImage shown = pictureView->grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(10, 20, 30));
    EXPECT_EQ(shown.pixelColor(2, 1), QColor(200, 100, 50));
}

}  // namespace
}  // namespace zarventa::test_support

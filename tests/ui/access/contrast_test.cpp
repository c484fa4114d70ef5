// The red marks, the red counter and the change marks keep WCAG's non-text contrast of
// 3:1 against what lies under them, in light and dark palettes of the Fusion style.

#include "ui/access/contrast.h"

#include <QCheckBox>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>
#include <iostream>

#include "commands/dialog_texts.h"
#include "tests/ui/window_fixture.h"
#include "ui/picture/picture_canvas.h"
#include "ui/picture/picture_window.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

// Known pairs fix the scale: black on white gives the greatest ratio, 21, a colour on itself gives
// 1, and pure red on white gives only about 4, within a hundredth.
TEST(Contrast, MeasuresAsWcagDoes) {
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::white), 1, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::red, Qt::white), 4.0, 0.01);
    EXPECT_NEAR(ContrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    // Whatever ReadableOn returns must reach 3:1 against its background; on the red background
    // plain red has a ratio of 1, so there the colour has to change.
    for (const QColor background : {QColor(Qt::black), QColor(0x35, 0x35, 0x35),
                                    QColor(0x80, 0x80, 0x80), QColor(Qt::red), QColor(Qt::white)}) {
        EXPECT_GE(ContrastRatio(ReadableOn(Qt::red, background), background), 3)
            << background.name().toStdString();
    }
    // Red stays red where it stands out already.
    EXPECT_EQ(ReadableOn(Qt::red, Qt::white), QColor(Qt::red));
}

// Builds a dark palette from two colours: white text on them, a blue highlight with black text on
// it, and Dark derived by QColor::darker with its default factor.
QPalette DarkPalette(QColor window, QColor base) {
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Dark, window.darker());
    return palette;
}

struct PaletteCase {
    const char* name;
    QPalette palette;
    // PrintTo lets googletest name a failing case by its label instead of dumping the QPalette's
    // bytes.
    friend void PrintTo(const PaletteCase& shown, std::ostream* out) { *out << shown.name; }
};

class DarkPaletteTest : public WindowTest, public ::testing::WithParamInterface<PaletteCase> {
  protected:
    // Style and palette are set before WindowTest::SetUp makes the window, and in that order,
    // since Qt resets the application palette when the style changes; the previous ones are saved
    // for TearDown.
    void SetUp() override {
        savedStyle_ = QApplication::style()->name();
        savedPalette_ = QApplication::palette();
        QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
        QApplication::setPalette(GetParam().palette);
        WindowTest::SetUp();
    }

    void TearDown() override {
        // The window is destroyed before the saved style and palette come back, so the next test
        // starts from them.
        window.reset();
        QApplication::setStyle(QStyleFactory::create(savedStyle_));
        QApplication::setPalette(savedPalette_);
    }

    // Prints each measured ratio with the palette's name, and fails when the ratio falls below
    // kLeastGraphicContrast.
    static void Report(const char* what, double ratio) {
        std::cout << GetParam().name << ": " << what << " " << ratio << ":1\n";
        EXPECT_GE(ratio, kLeastGraphicContrast) << what;
    }

  private:
    QString savedStyle_;
    QPalette savedPalette_;
};

TEST_P(DarkPaletteTest, MarksCounterAndChangeMarksKeepThreeToOne) {
    // A 60 by 40 grey picture with a message typed far past what it holds, so the box carries
    // marks and the counter shows its overflow colour.
    window->ShowPicture(CarrierImage(60, 40, ColourOf(128, 128, 128)));
    TypeMessage(u"too long for this picture; with: marks"_s);
    for (int i = 0; i < 3; ++i) {
        TypeMessage(u" more and more text, far beyond what sixty by forty pixels hold"_s);
    }

    const QList<QTextEdit::ExtraSelection> marks = messageBox->extraSelections();
    ASSERT_FALSE(marks.isEmpty());
    Report("wavy underline against the message box",
           ContrastRatio(marks.front().format.underlineColor(),
                         messageBox->palette().color(QPalette::Base)));
    Report("red counter against the window",
           ContrastRatio(lengthCounter->palette().color(QPalette::WindowText),
                         lengthCounter->palette().color(QPalette::Window)));
    // The counter's text must stay clearly red, with its red channel more than 60 above its green,
    // whatever the palette did to make it readable.
    EXPECT_GT(lengthCounter->palette().color(QPalette::WindowText).red(),
              lengthCounter->palette().color(QPalette::WindowText).green() + 60)
        << "still red";

    // The change marks on pictures of every lightness, a magenta one included.
    for (const Colour picture : {ColourOf(0, 0, 0), ColourOf(128, 128, 128), ColourOf(250, 10, 250),
                                 ColourOf(255, 255, 255)}) {
        // Each plain picture gets the short message "Hi" encoded, and is then shown with its
        // changes marked and grabbed from the viewport at actual size.
        const CarrierImage opened(60, 40, picture);
        window->ShowPicture(opened);
        window->Host().ReplaceMessage(u"Hi");
        // Earlier dialogs are cleared so that DialogTexts holds only this Encode's answer.
        platform.messageDialogs.shown.clear();
        Action("mnuEncode")->trigger();
        ASSERT_EQ(DialogTexts(), std::vector{QStringOf(texts::kEncodingComplete)});
        Action("mnuShowPicture")->trigger();
        auto* shown = window->findChild<PictureWindow*>();
        ASSERT_NE(shown, nullptr);
        shown->findChild<QCheckBox*>(u"show changes"_s)->setChecked(true);
        PictureCanvas& canvas = shown->Canvas();
        canvas.ActualSize();
        const QImage shot = canvas.viewport()->grab().toImage();
        for (int y = 0; y < opened.Height(); ++y) {
            for (int x = 0; x < opened.Width(); ++x) {
                // Only a pixel the Encode changed carries a mark, so every unchanged one is
                // skipped.
                if (window->Picture().Carrier().ColourAt(x, y) == opened.ColourAt(x, y)) {
                    continue;
                }
                const QPoint at = canvas.ViewportPositionOf(x, y);
                const QColor core = shot.pixelColor(at);
                // The ring: the screen pixels two to the left and right of the core's centre.
                const QColor ring = shot.pixelColor(at + QPoint(-2, 0));
                const QColor under(RedOf(picture), GreenOf(picture), BlueOf(picture));
                EXPECT_EQ(core, QColor::fromRgb(PictureCanvas::kMarkColour));
                Report("change mark's core against its ring", ContrastRatio(core, ring));
                Report("change mark's ring against the picture", ContrastRatio(ring, under));
                // Moving both counters past their ends leaves both loops once the first mark is
                // measured.
                x = opened.Width();
                y = opened.Height();  // one mark of each picture is enough
            }
        }
        shown->close();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, DarkPaletteTest,
    ::testing::Values(PaletteCase{"light", QPalette(QColor(239, 239, 239))},
                      PaletteCase{"dark", DarkPalette(QColor(53, 53, 53), QColor(42, 42, 42))},
                      PaletteCase{"dark grey", DarkPalette(QColor(72, 72, 72), QColor(64, 64, 64))},
                      PaletteCase{"black", DarkPalette(Qt::black, Qt::black)}),
    [](const ::testing::TestParamInfo<PaletteCase>& palette) {
        // googletest allows only letters, digits and underscores in parameter names, so "dark
        // grey" becomes "dark_grey".
        std::string name = palette.param.name;
        std::ranges::replace(name, ' ', '_');
        return name;
    });

}  // namespace
}  // namespace zarventa::test_support

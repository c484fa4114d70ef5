// The pixel counter's tooltip: the picture's size and the file it came from.

#include <QDir>
#include <QTemporaryDir>

#include "tests/support/test_files.h"
#include "tests/ui/window_fixture.h"
#include "ui/window/pixel_counter_tip.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

// A fresh window holds a 400 × 300 picture with no file behind it; after a 20 × 15 bitmap is
// opened, the counter and its tooltip follow the new picture and name the file.
TEST_F(WindowTest, ThePixelCounterTellsTheSizeAndTheFile) {
    EXPECT_EQ(PixelCounterToolTip(window->Picture().Carrier(), {}),
              u"400 \u00d7 300 pixels\nNot opened from a file and not saved yet."_s);
    QTemporaryDir directory;
    const QString path = directory.filePath(u"small.bmp"_s);
    WriteFile(path, BitmapBytes(CarrierImage(20, 15)));
    // The fake file dialog gives back this path when Open asks for a file.
    platform.fileDialogs.answers.push_back(path);
    Action("mnuOpen")->trigger();
    // 300 is 20 × 15, the opened bitmap's pixel count; if the open failed, the count would differ
    // and the test stops here.
    ASSERT_EQ(pixelCounter->text(), u"300");
    // The path is compared with native separators, so on Windows it shows backslashes.
    EXPECT_EQ(ShownToolTip(pixelCounter, pixelCounter->rect().center()),
              u"20 \u00d7 15 pixels\n"_s + QDir::toNativeSeparators(path));
}

}  // namespace
}  // namespace zarventa::test_support

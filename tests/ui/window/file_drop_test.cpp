// Files dropped on the window open or load as Open and Load Message would, wherever
// they land; drops without links still insert text into the text boxes.

#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <memory>

#include "codec/testing/noisy_carrier.h"
#include "commands/dialog_texts.h"
#include "files/carrier_qimage.h"
#include "tests/support/carrier_matchers.h"
#include "tests/support/test_files.h"
#include "tests/ui/window_fixture.h"
#include "ui/picture/picture_window.h"
#include "ui/window/file_commands.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

// Fixture for the drop tests: each test gets a fresh temporary folder for the files it drops,
// while the window, its text boxes, its counters and the recording platform come from WindowTest.
class FileDropTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // If the temporary folder could not be made, every PathOf below would point nowhere, so
        // the test stops here rather than failing later with unrelated messages.
        ASSERT_TRUE(directory.isValid());
    }

    // Gives the path of `name` inside the test's temporary folder; the file itself is not created.
    QString PathOf(const QString& name) const { return directory.filePath(name); }

    // Drags `data` over `target` and drops it there, as the toolkit delivers a drop to
    // the widget under the pointer; true when the drag was accepted.
    static bool Drop(QWidget* target, std::unique_ptr<QMimeData> data) {
        // All three events use this one point, the target's centre, so the enter, the move and the
        // drop reach the same place.
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // The toolkit sends no move or drop to a widget that ignored the enter, so the drop is
        // reported as refused without sending them.
        if (!enter.isAccepted()) {
            return false;
        }
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        // The drop data is owned by `data` and freed on return, after every event that points at
        // it has been handled by sendEvent.
        return drop.isAccepted();
    }

    // Builds drop data that holds one local file link per path, in the given order.
    static std::unique_ptr<QMimeData> Links(const QStringList& paths) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> links;
        for (const QString& path : paths) {
            links << QUrl::fromLocalFile(path);
        }
        data->setUrls(links);
        return data;
    }

    // Builds drop data with plain text and no links.
    static std::unique_ptr<QMimeData> Text(const QString& text) {
        auto data = std::make_unique<QMimeData>();
        data->setText(text);
        return data;
    }

    // Where a drop can land: the window (over a label, the picture or the menu bar),
    // the two text boxes, and the picture window.
    std::vector<QWidget*> Targets() {
        // Showing the picture window creates it as a child of the main window, so findChild can
        // reach it; the main window is then made active again.
        Action("mnuShowPicture")->trigger();
        auto* pictureWindow = window->findChild<PictureWindow*>();
        EXPECT_NE(pictureWindow, nullptr);
        QApplication::setActiveWindow(window.get());
        // Inside a scroll area the pointer is over the viewport, not over the text box itself, so
        // the message box's drop goes to its viewport.
        return {window.get(), keywordBox, messageBox->viewport(), pictureWindow};
    }

    QTemporaryDir directory;
};

TEST_F(FileDropTest, ABitmapOrAPngOpensAsFileOpenWouldWhereverItLands) {
    // 20 by 15 gives the pixel count 300 checked below, and the PNG's 9 by 6 gives 54, so each
    // counter reading shows which file was opened last.
    const CarrierImage bitmap = NoisyCarrier(20, 15, 1);
    const QString bitmapPath = PathOf(u"carrier.bmp"_s);
    WriteFile(bitmapPath, BitmapBytes(bitmap));
    const CarrierImage png = NoisyCarrier(9, 6, 2);
    // The upper-case extension must still open as a PNG.
    const QString pngPath = PathOf(u"photo.PNG"_s);
    ASSERT_TRUE(ImageFromCarrier(png).save(pngPath, "PNG"));

    for (QWidget* target : Targets()) {
        SCOPED_TRACE(target->objectName().toStdString());
        // A typed message before each drop shows that opening a picture clears it, as checked a
        // few lines down.
        window->Host().ReplaceMessage(u"typed");
        ASSERT_TRUE(Drop(target, Links({bitmapPath})));
        EXPECT_TRUE(SamePixels(window->Picture().Carrier(), bitmap));
        EXPECT_TRUE(pictureView->isVisible());
        EXPECT_EQ(pixelCounter->text(), u"300");
        EXPECT_EQ(window->Files().PicturePath(), bitmapPath);
        EXPECT_TRUE(window->Host().Message().empty());
        // The keyword box keeps the fixture's default text, which shows the link's path was not
        // typed into it.
        EXPECT_EQ(keywordBox->text(), u"Tamik");  // no link text typed anywhere

        // Dropping the PNG on the same target replaces the bitmap, and the message cleared by the
        // bitmap stays empty.
        ASSERT_TRUE(Drop(target, Links({pngPath})));
        EXPECT_TRUE(SamePixels(window->Picture().Carrier(), png));
        EXPECT_EQ(pixelCounter->text(), u"54");
        // After the PNG the remembered picture path is empty, so only the bitmap sets one.
        EXPECT_TRUE(window->Files().PicturePath().isEmpty());  // not a bitmap
        EXPECT_TRUE(messageBox->toPlainText().isEmpty());
    }
    // Across all four targets, no drop raised a message dialog or asked for a file.
    EXPECT_TRUE(platform.messageDialogs.shown.empty());
    EXPECT_TRUE(platform.fileDialogs.asked.empty());
}

TEST_F(FileDropTest, ATextFileLoadsAsLoadMessageWould) {
    // The shown picture is kept so the test can show that loading a message leaves it as it was.
    window->ShowPicture(NoisyCarrier(10, 10, 3));
    const CarrierImage picture = window->Picture().Carrier();
    // An upper-case extension, an extension followed by a digit, and a name with a space and a
    // doubled extension must all load as text.
    for (const QString& name : {u"note.txt"_s, u"old.TXT1"_s, u"my notes.txt.txt"_s}) {
        SCOPED_TRACE(name.toStdString());
        for (QWidget* target : Targets()) {
            window->Host().ReplaceMessage(u"before");
            const QString path = PathOf(name);
            // The file is rewritten for each target, so every drop reads the same bytes, which
            // hold a bare line feed.
            WriteFile(path, "first\nsecond");
            ASSERT_TRUE(Drop(target, Links({path})));
            // The stored message holds the line break as CR LF while the box shows a bare LF; the
            // counter reads 13: five letters, two break characters and six letters.
            EXPECT_EQ(window->Host().Message(), u"first\r\nsecond");
            EXPECT_EQ(messageBox->toPlainText(), u"first\nsecond");
            EXPECT_EQ(lengthCounter->text(), u"13");
            EXPECT_EQ(window->Picture().Carrier(), picture);
            EXPECT_EQ(keywordBox->text(), u"Tamik");
        }
    }
    EXPECT_TRUE(platform.messageDialogs.shown.empty());
}

// The same refusals as the menu commands, in the same words; and several files, or a
// link to something other than a file, are refused with a dialog of their own. Nothing
// changes.
TEST_F(FileDropTest, BrokenFilesSeveralFilesAndLinksThatAreNotFilesAreRefused) {
    // Opening a bitmap first gives the window a remembered picture path, which every refused drop
    // below must leave as it is.
    const QString picture = PathOf(u"carrier.bmp"_s);
    WriteFile(picture, BitmapBytes(NoisyCarrier(12, 7, 4)));
    ASSERT_TRUE(Drop(messageBox->viewport(), Links({picture})));
    window->Host().ReplaceMessage(u"keep me");
    const CarrierImage before = window->Picture().Carrier();

    // A file named like a bitmap but holding text, and a text file name that does not exist, reach
    // the refusals of Open and of Load Message.
    const QString broken = PathOf(u"notes.bmp"_s);
    WriteFile(broken, "just some text, not a picture");
    const QString missingText = PathOf(u"gone.txt"_s);
    // A link that is not a local file, which gets the last dialog in the table.
    auto web = std::make_unique<QMimeData>();
    web->setUrls({QUrl(u"https://example.org/picture.bmp"_s)});
    struct Case {
        std::unique_ptr<QMimeData> data;
        QString dialog;
    };
    Case cases[] = {
        {Links({broken}),
         u"Zarventa cannot open \"%1\": the file is not a picture that Zarventa can open."_s.arg(
             broken)},
        {Links({missingText}),
         u"Zarventa cannot load the message from \"%1\": the file cannot be read: No such file "
         u"or directory."_s.arg(missingText)},
        {Links({picture, broken}),
         u"Zarventa opens one file at a time.  Drop a single picture or message file."_s},
        {std::move(web),
         u"Zarventa opens only files on this computer, not \"https://example.org/picture.bmp\"."_s},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.dialog.toStdString());
        platform.messageDialogs.shown.clear();
        // The return value is not checked: what matters is the one dialog and that the picture,
        // the message and the path stay as they were.
        Drop(window.get(), std::move(c.data));
        // Exactly one dialog per case, with the wording from the table.
        EXPECT_EQ(DialogTexts(), std::vector{c.dialog});
        EXPECT_EQ(window->Picture().Carrier(), before);
        EXPECT_EQ(window->Host().Message(), u"keep me");
        EXPECT_EQ(window->Files().PicturePath(), picture);
    }
}

TEST_F(FileDropTest, ADropWithoutLinksInsertsItsTextIntoATextBox) {
    // Text without links dropped on the message box's viewport becomes the message: "dropped
    // words" is 13 characters, as the counter shows.
    ASSERT_TRUE(Drop(messageBox->viewport(), Text(u"dropped words"_s)));
    EXPECT_EQ(window->Host().Message(), u"dropped words");
    EXPECT_EQ(lengthCounter->text(), u"13");
    // The keyword box starts with its default text; clearing it first makes the dropped text its
    // whole content.
    keywordBox->clear();
    ASSERT_TRUE(Drop(keywordBox, Text(u"Mellow"_s)));
    EXPECT_EQ(keywordBox->text(), u"Mellow");
    // Over the window itself, text has nowhere to go.
    EXPECT_FALSE(Drop(window.get(), Text(u"nowhere"_s)));
    EXPECT_TRUE(platform.messageDialogs.shown.empty());
}

// During a run a drop is refused like Open and Load Message: not even accepted.
TEST_F(FileDropTest, DuringARunADropIsRefusedWithoutAnyEffect) {
    const QString picture = PathOf(u"carrier.bmp"_s);
    WriteFile(picture, BitmapBytes(NoisyCarrier(30, 30, 5)));
    const QString text = PathOf(u"message.txt"_s);
    WriteFile(text, "other");
    TypeMessage(u"a message to hide"_s);
    const CarrierImage blank = window->Picture().Carrier();
    std::vector<bool> accepted;
    // The targets are collected before the run, because Targets itself triggers a menu command.
    const std::vector<QWidget*> targets = Targets();
    // The hook runs each time the running Encode yields to the event loop; at the third yield,
    // each target gets four drops: a picture, a text file, both together, and plain text.
    platform.eventYield.beforeEvents = [&](int yield) {
        if (yield != 3) {
            return;
        }
        for (QWidget* target : targets) {
            accepted.push_back(Drop(target, Links({picture})));
            accepted.push_back(Drop(target, Links({text})));
            accepted.push_back(Drop(target, Links({picture, text})));
            accepted.push_back(Drop(target, Text(u"typed into a running command"_s)));
        }
    };
    Action("mnuEncode")->trigger();
    // Four targets times four drops gives 16 results, and every one must be a refusal.
    EXPECT_EQ(accepted, std::vector<bool>(16, false));
    // The only dialog is Encode's own completion, so no drop raised a refusal dialog.
    EXPECT_EQ(DialogTexts(), std::vector{QStringOf(texts::kEncodingComplete)});
    EXPECT_EQ(window->Host().Message(), u"a message to hide");
    // Only the width is compared, because encoding writes into the pixels.
    EXPECT_EQ(window->Picture().Carrier().Width(), blank.Width());
    EXPECT_TRUE(window->Files().PicturePath().isEmpty());
}

}  // namespace
}  // namespace zarventa::test_support

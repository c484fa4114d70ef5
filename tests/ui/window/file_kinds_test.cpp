// The file commands on files that are not plain: FIFOs and devices, names that are not
// UTF-8 (from the command line and from drops), and dialogs whose folder is gone.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <filesystem>

#include "codec/testing/noisy_carrier.h"
#include "files/bitmap_save.h"
#include "files/picture_file.h"
#include "files/qt_file_name.h"
#include "tests/ui/window_fixture.h"
#include "ui/window/dialog_folder.h"
#include "ui/window/file_commands.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

// Fixture for files that are not plain regular files: each test gets a fresh temporary folder,
// plus helpers that answer one file dialog and check for a single message dialog.
class FileKindsTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(directory.isValid());
    }

    QString PathOf(const QString& name) const { return directory.filePath(name); }
    // Builds the path as raw bytes, so a name that is not valid UTF-8 keeps its exact bytes
    // instead of passing through QString.
    std::string BytesOf(const std::string& name) const {
        return directory.path().toStdString() + "/" + name;
    }

    // Queues `answer` as the next file dialog reply and then triggers the menu item; the answer
    // must be queued before the command asks for it.
    void Choose(const char* item, const QString& answer) {
        platform.fileDialogs.answers.push_back(answer);
        Action(item)->trigger();
    }

    // Checks that exactly one dialog was shown and that it has `text`, then clears the record so
    // the next step starts with none.
    void ExpectOneDialog(const QString& text) {
        ASSERT_EQ(platform.messageDialogs.shown.size(), 1u);
        EXPECT_EQ(platform.messageDialogs.shown.front().text, text);
        platform.messageDialogs.shown.clear();
    }

    // Drops `data` on `target` as the toolkit delivers it; true when it was taken.
    static bool Drop(QWidget* target, std::unique_ptr<QMimeData> data) {
        const QPoint at = target->rect().center();
        const auto actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(at, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        // All three events are always sent, and the drop counts as taken only when both the enter
        // and the drop were accepted.
        return enter.isAccepted() && drop.isAccepted();
    }

    QTemporaryDir directory;
};

TEST_F(FileKindsTest, AFifoOrADeviceIsRefusedWithoutWaitingForIt) {
    // Nobody ever writes to the FIFO: opening it must not wait for a writer.
    const QString fifo = PathOf(u"fifo.bmp"_s);
    // The FIFO gets a picture extension, so only what kind of file it is, and not its name, can
    // cause the refusal.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0644), 0);
    const std::pair<QString, QString> cases[] = {
        {fifo, u"it is a FIFO (named pipe), not a regular file"_s},
        {u"/dev/zero"_s, u"it is a device, not a regular file"_s},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path.toStdString());
        // Each path goes through both Open and Load Message, and each command must give its own
        // wording with the same reason.
        Choose("mnuOpen", path);
        ExpectOneDialog(u"Zarventa cannot open \"%1\": %2."_s.arg(path, reason));
        Choose("mnuMessage", path);
        ExpectOneDialog(u"Zarventa cannot load the message from \"%1\": %2."_s.arg(path, reason));
    }
    EXPECT_TRUE(window->Files().PicturePath().isEmpty());
}

TEST_F(FileKindsTest, SaveReplacesNoFifoOrDevice) {
    const QString fifo = PathOf(u"fifo.bmp"_s);
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0644), 0);
    std::vector<std::pair<QString, QString>> cases = {
        {fifo, u"it is a FIFO (named pipe), not a regular file"_s},
    };
    // Creating a device node needs root, so without root only the FIFO case runs.
    if (::geteuid() == 0) {
        const QString device = PathOf(u"null.bmp"_s);
        ASSERT_EQ(::mknod(device.toLocal8Bit().constData(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
        cases.emplace_back(device, u"it is a device, not a regular file"_s);
    } else {
        std::fprintf(stderr, "not root: the device node case is skipped\n");
    }
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path.toStdString());
        Choose("mnuSaveAs", path);
        ExpectOneDialog(
            u"Zarventa cannot save the picture as \"%1\": the file cannot be written: %2."_s.arg(
                path, reason));
        // The path is still not a regular file, so the save did not replace the FIFO or device
        // with a written file.
        EXPECT_FALSE(std::filesystem::is_regular_file(path.toStdString()));
        EXPECT_TRUE(window->Files().PicturePath().isEmpty());
    }
    // The folder should hold only the nodes made above, one per case, so any extra entry is a
    // temporary file left by a refused save; QDir::System makes the FIFO and the device count.
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
              static_cast<qsizetype>(cases.size()))
        << "a temporary file was left";
}

TEST_F(FileKindsTest, ANameThatIsNotUtf8OpensFromTheCommandLineAndFromADropAndIsSavedUnderItself) {
    // The two names differ in a single byte, and that byte is not valid UTF-8 on its own.
    const std::string latin1 = BytesOf("lat1\xE9.bmp");
    const std::string other = BytesOf("lat1\xE8.bmp");
    ASSERT_TRUE(SaveBitmapFile(NoisyCarrier(20, 15, 1), latin1));
    ASSERT_TRUE(SaveBitmapFile(NoisyCarrier(30, 10, 2), other));

    // From the command line: the name's bytes as given.
    window->OpenPictureFile(FileNameQString(latin1));
    // The first dialog's text is printed only when the check fails, to show why the open was
    // refused.
    EXPECT_TRUE(platform.messageDialogs.shown.empty())
        << platform.messageDialogs.shown.front().text.toStdString();
    // 20 by 15 gives 300 pixels.
    EXPECT_EQ(pixelCounter->text(), u"300"_s);

    // Dropped: a file manager sends the name's bytes percent-encoded.
    auto data = std::make_unique<QMimeData>();
    // Percent-encoding every byte except '/' keeps the raw byte in the URL, and the window must
    // turn it back into the same file name.
    data->setUrls(
        {QUrl::fromEncoded("file://" + QByteArray::fromStdString(other).toPercentEncoding("/"))});
    ASSERT_TRUE(Drop(window.get(), std::move(data)));
    EXPECT_TRUE(platform.messageDialogs.shown.empty());
    // The counter still reads 300 because 30 by 10 is also 300, so the width of 30 is what shows
    // that the second file was opened.
    EXPECT_EQ(pixelCounter->text(), u"300"_s);
    EXPECT_EQ(window->Picture().Carrier().Width(), 30);

    // Save writes back to that very file, not to a name with U+FFFD in it.
    Action("mnuSave")->trigger();
    EXPECT_TRUE(platform.messageDialogs.shown.empty());
    // Reading the file back by its raw bytes shows that Save wrote to the dropped file itself.
    const FileResult<LoadedPicture> saved = LoadPictureFile(other);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.value->carrier.Width(), 30);
    // No file appeared whose name has the UTF-8 bytes of U+FFFD in place of the byte that is not
    // valid UTF-8.
    EXPECT_FALSE(std::filesystem::exists(BytesOf("lat1\xEF\xBF\xBD.bmp")));
}

TEST_F(FileKindsTest, ANameWithTheReplacementCharacterIsNotWritten) {
    const QString shown = PathOf(u"lat1\uFFFD.bmp"_s);
    Choose("mnuSaveAs", shown);
    ASSERT_EQ(platform.messageDialogs.shown.size(), 1u);
    // Only the start of the dialog text is fixed; the reason after "the name holds" is not
    // checked.
    EXPECT_TRUE(platform.messageDialogs.shown.front().text.startsWith(
        u"Zarventa cannot save the picture as \"%1\": the name holds"_s.arg(shown)));
    // The folder stays empty: nothing was written under that name.
    EXPECT_TRUE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(window->Files().PicturePath().isEmpty());
}

TEST_F(FileKindsTest, TheDialogsStartInTheNearestFolderThatExists) {
    const QString deep = PathOf(u"gone/deeper"_s);
    ASSERT_TRUE(QDir().mkpath(deep));
    // Saving into the deep folder makes it the folder where the next dialog starts.
    Choose("mnuSaveAs", deep + u"/picture.bmp"_s);
    EXPECT_EQ(window->Files().DialogStart(), deep);
    // Removing "gone" takes away both the remembered folder and its parent.
    ASSERT_TRUE(QDir(PathOf(u"gone"_s)).removeRecursively());
    platform.fileDialogs.asked.clear();
    Choose("mnuOpen", {});
    ASSERT_EQ(platform.fileDialogs.asked.size(), 1u);
    // The Open dialog starts in the nearest folder that still exists, the temporary folder two
    // levels up, and suggests no file name.
    EXPECT_EQ(platform.fileDialogs.asked.front().initialDirectory, directory.path());
    EXPECT_TRUE(platform.fileDialogs.asked.front().fileName.isEmpty());

    // When no part of the path exists, the search climbs all the way to the root.
    EXPECT_EQ(NearestExistingFolder(u"/no/such/folder/at/all"_s), u"/"_s);
    EXPECT_EQ(DialogFolder(PathOf(u"missing"_s)).Path(), directory.path());
}

}  // namespace
}  // namespace zarventa::test_support

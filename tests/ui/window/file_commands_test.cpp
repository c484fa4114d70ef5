// Open, Save, Save As and Load Message through the window's menus, with the file
// dialogs answered by the test.

#include "ui/window/file_commands.h"

#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>
#include <random>

#include "bitmap/bitmap_format.h"
#include "codec/testing/noisy_carrier.h"
#include "commands/dialog_texts.h"
#include "files/carrier_qimage.h"
#include "files/message_text.h"
#include "files/picture_file.h"
#include "files/qt_file_name.h"
#include "tests/support/carrier_matchers.h"
#include "tests/support/test_files.h"
#include "tests/ui/window_fixture.h"
#include "ui/window/dialog_folder.h"
#include "ui/window/pixel_counter_text.h"
#include "ui/window/pixel_counter_tip.h"

namespace zarventa::test_support {
namespace {

using test_support::BitmapBytes;
using test_support::Contents;
using test_support::WriteFile;

using namespace Qt::StringLiterals;

// Fixture for the menu file commands. Each test gets a fresh temporary folder and the window from
// WindowTest, whose fake platform answers file dialogs from a queue and records every request.
// Choose queues one answer and then triggers the menu item. Where a test triggers an item without
// Choose, it treats that dialog as cancelled.
class FileCommandsTest : public WindowTest {
  protected:
    // ASSERT_TRUE in SetUp ends the test before its body runs, so no test writes into a temporary
    // folder that could not be created.
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(directory.isValid());
    }

    // The name may hold subfolders, as "pictures/carrier.bmp" does, but filePath does not create
    // them, so tests mkpath those folders before placing files there.
    QString PathOf(const QString& name) const { return directory.filePath(name); }

    // Writes `carrier` as our 24-bit bitmap under `name` and returns the path.
    QString PlaceBitmap(const QString& name, const CarrierImage& carrier) {
        QString path = PathOf(name);
        WriteFile(path, BitmapBytes(carrier));
        return path;
    }

    // The answer is queued before trigger because the action asks its dialog synchronously inside
    // trigger. Queued after it, the answer would go to whichever dialog came next. One Choose
    // feeds exactly one dialog.
    void Choose(const char* item, const QString& answer = {}) {
        platform.fileDialogs.answers.push_back(answer);
        Action(item)->trigger();
    }

    // The count covers every file dialog since the fixture started, cancelled ones included. Tests
    // compare running totals, so a Save that writes straight to a known path leaves the total
    // where it was.
    std::size_t DialogsAsked() const { return platform.fileDialogs.asked.size(); }

    // Only plain files are listed (subfolders are left out), sorted by name. Expectations are
    // therefore alphabetical, and a stray temporary file left by a failed write would appear here.
    QStringList FilesInDirectory() const {
        return QDir(directory.path()).entryList(QDir::Files, QDir::Name);
    }

    // QTemporaryDir removes the folder and everything in it when the fixture is destroyed, so
    // files written by one test never reach another.
    QTemporaryDir directory;
};

// Each row triggers its item with nothing queued, so its one dialog is cancelled. The asked list
// is cleared first, so index 0 is that row's request. Open offers the other picture formats and
// then all files, Save and Save As offer PNG beside Bitmap, and Load Message offers all files. No
// file has been chosen yet, so every dialog starts in FirstDialogFolder with no file name offered.
TEST_F(FileCommandsTest, TheDialogsHaveTheirTitlesFiltersAndStartInTheFirstDialogFolder) {
    struct Expected {
        const char* item;
        FileDialogRequest::Kind kind;
        QString title;
        QString filter;
        QStringList moreFilters;
    };
    const QString others = OtherPicturesFilter();
    // This checks that the other-pictures filter lets Open pick the PNG files used by later tests.
    // On failure the streamed text prints the whole filter.
    ASSERT_TRUE(others.contains(u"*.png"_s)) << others.toStdString();
    const QString all = u"All files (*)"_s;
    const QString png = u"PNG|*.png"_s;
    const Expected table[] = {
        {"mnuOpen",
         FileDialogRequest::Kind::kOpen,
         u"Open Picture"_s,
         u"BMP|*.bmp"_s,
         {others, all}},
        {"mnuSave", FileDialogRequest::Kind::kSave, u"Save Bitmap"_s, u"Bitmap|*.bmp"_s, {png}},
        {"mnuSaveAs", FileDialogRequest::Kind::kSave, u"Save Bitmap"_s, u"Bitmap|*.bmp"_s, {png}},
        {"mnuMessage",
         FileDialogRequest::Kind::kOpen,
         u"Open Message"_s,
         u"Message|*.txt*"_s,
         {all}},
    };
    for (const Expected& expected : table) {
        SCOPED_TRACE(expected.item);
        platform.fileDialogs.asked.clear();
        Action(expected.item)->trigger();  // cancelled
        ASSERT_EQ(DialogsAsked(), 1u);
        const FileDialogRequest& asked = platform.fileDialogs.asked[0];
        EXPECT_EQ(asked.kind, expected.kind);
        EXPECT_EQ(asked.title, expected.title);
        EXPECT_EQ(asked.filter, expected.filter);
        EXPECT_EQ(asked.moreFilters, expected.moreFilters);
        EXPECT_EQ(asked.initialDirectory, FirstDialogFolder());
        EXPECT_TRUE(asked.fileName.isEmpty());
    }
}

// At first the dialogs start in the user's Pictures folder, or at home when there is
// none; never in the program's own folder, where an installed program cannot save.
TEST(FirstDialogFolder, IsThePicturesFolderElseHome) {
    // This test needs no window, so it is a plain TEST. HOME and XDG_CONFIG_HOME point into an
    // empty temporary home, so the three calls depend only on what the test creates there: no
    // Pictures folder, a Pictures folder, and a user-dirs.dirs that names Bilder.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The previous values are kept so the environment can be put back. The results are stored in
    // locals, so the variables are restored before any EXPECT runs.
    const QByteArray previousHome = qgetenv("HOME");
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u".config"_s)));
    const QString withoutPictures = FirstDialogFolder();
    ASSERT_TRUE(QDir(home.path()).mkdir(u"Pictures"_s));
    const QString withPictures = FirstDialogFolder();
    // A desktop in another language names it in its own words.
    ASSERT_TRUE(QDir(home.path()).mkpath(u".config"_s));
    ASSERT_TRUE(QDir(home.path()).mkdir(u"Bilder"_s));
    // The entry uses $HOME, which is now the temporary home. It therefore names home/Bilder, and
    // the third call must return that instead of the Pictures folder that also exists.
    WriteFile(home.filePath(u".config/user-dirs.dirs"_s), "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    const QString named = FirstDialogFolder();
    qputenv("HOME", previousHome);
    qputenv("XDG_CONFIG_HOME", previousConfig);
    // qgetenv gives an empty value for an unset variable, and putting that back would leave the
    // variable set but empty. Unsetting it returns to the earlier state.
    if (previousConfig.isEmpty()) {
        qunsetenv("XDG_CONFIG_HOME");
    }

    EXPECT_EQ(withoutPictures, home.path());
    EXPECT_EQ(withPictures, home.filePath(u"Pictures"_s));
    EXPECT_EQ(named, home.filePath(u"Bilder"_s));
}

// One folder for all four dialogs: where a file was last chosen in any of them.
TEST_F(FileCommandsTest, EachDialogStartsWhereAFileWasLastChosenInAny) {
    // The seven dialogs trace the shared folder. Open starts in the first folder and picks
    // pictures/carrier.bmp. Both Message dialogs start in pictures, and the second picks
    // texts/message.txt. Save As starts in texts and picks saved/copy.bmp. Both later Opens start
    // in saved, and the second picks texts/missing.bmp. The final Save As starts in texts.
    const QDir root(directory.path());
    ASSERT_TRUE(root.mkpath(u"pictures"_s));
    ASSERT_TRUE(root.mkpath(u"texts"_s));
    ASSERT_TRUE(root.mkpath(u"saved"_s));
    const QString picture =
        PlaceBitmap(u"pictures/carrier.bmp"_s, test_support::NoisyCarrier(10, 8, 1));
    const QString text = PathOf(u"texts/message.txt"_s);
    WriteFile(text, "hello");

    Choose("mnuOpen", picture);
    Action("mnuMessage")->trigger();  // cancelled: the folder stays
    Choose("mnuMessage", text);
    Choose("mnuSaveAs", PathOf(u"saved/copy.bmp"_s));
    Action("mnuOpen")->trigger();
    // A file that cannot be opened was still chosen in its folder.
    Choose("mnuOpen", PathOf(u"texts/missing.bmp"_s));
    Action("mnuSaveAs")->trigger();

    std::vector<QString> starts;
    for (const FileDialogRequest& asked : platform.fileDialogs.asked) {
        starts.push_back(asked.initialDirectory);
    }
    EXPECT_EQ(starts,
              (std::vector<QString>{FirstDialogFolder(), PathOf(u"pictures"_s),
                                    PathOf(u"pictures"_s), PathOf(u"texts"_s), PathOf(u"saved"_s),
                                    PathOf(u"saved"_s), PathOf(u"texts"_s)}));
}

// A name typed without an extension gets ".bmp"; an existing file of that name is
// replaced only when the user says so. A name with an extension is taken as it is (the
// dialog has asked about it).
TEST_F(FileCommandsTest, SaveAsAddsTheBitmapExtensionAndAsksBeforeReplacing) {
    // Save As over a window that shows a picture but has no path yet. With no file of that name,
    // there is no question.
    const CarrierImage picture = test_support::NoisyCarrier(12, 9, 2);
    window->ShowPicture(picture);
    Choose("mnuSaveAs", PathOf(u"secret"_s));
    EXPECT_EQ(FilesInDirectory(), QStringList{u"secret.bmp"_s});
    EXPECT_EQ(window->Files().PicturePath(), PathOf(u"secret.bmp"_s));
    EXPECT_EQ(Contents(PathOf(u"secret.bmp"_s)), BitmapBytes(picture));
    EXPECT_TRUE(platform.messageDialogs.asked.empty());

    // Again, over the file now there: No keeps it, Yes replaces it.
    window->Picture().Carrier().SetColour(0, 0, ColourOf(1, 2, 3));
    // The message-dialog queue answers the replace question. false stands for No, and only one
    // question is expected.
    platform.messageDialogs.answers = {false};
    Choose("mnuSaveAs", PathOf(u"secret"_s));
    ASSERT_EQ(platform.messageDialogs.asked.size(), 1u);
    EXPECT_EQ(platform.messageDialogs.asked[0].text,
              u"\"secret.bmp\" already exists.  Do you want to replace it?");
    EXPECT_TRUE(platform.messageDialogs.asked[0].title.isEmpty());
    EXPECT_EQ(Contents(PathOf(u"secret.bmp"_s)), BitmapBytes(picture));
    // Even after No, Save As leaves the picture path empty. A later Save will therefore ask, and
    // will not write to the file just declined. Declining is not a failure, so no notice appears.
    EXPECT_TRUE(window->Files().PicturePath().isEmpty());
    EXPECT_TRUE(platform.messageDialogs.shown.empty());

    platform.messageDialogs.answers = {true};
    // A trailing dot counts as no extension: "secret." becomes secret.bmp, which exists, so the
    // second question is asked and this time answered Yes.
    Choose("mnuSaveAs", PathOf(u"secret."_s));
    EXPECT_EQ(platform.messageDialogs.asked.size(), 2u);
    EXPECT_EQ(Contents(PathOf(u"secret.bmp"_s)), BitmapBytes(window->Picture().Carrier()));
    EXPECT_EQ(window->Files().PicturePath(), PathOf(u"secret.bmp"_s));

    // With an extension of its own, whatever it is, the name stays as typed.
    for (const QString& name : {u"photo.png"_s, u"secret.bmp"_s, u"archive.2024"_s}) {
        // These names carry extensions, including the existing secret.bmp, so no further question
        // is asked. The count of questions stays at two, and each file is written under its name
        // as typed.
        Choose("mnuSaveAs", PathOf(name));
        EXPECT_EQ(window->Files().PicturePath(), PathOf(name));
    }
    EXPECT_EQ(platform.messageDialogs.asked.size(), 2u);
    EXPECT_EQ(FilesInDirectory(),
              (QStringList{u"archive.2024"_s, u"photo.png"_s, u"secret.bmp"_s}));
}

// The counters start as text: "kept" counts 4, and the blank starting picture counts 0 pixels. The
// picture view stays hidden until a picture is opened. Four dialogs cancelled one after another
// must leave all of that as it was, with no notice and no file written.
TEST_F(FileCommandsTest, CancelledDialogsChangeNothingAndSayNothing) {
    TypeMessage(u"kept"_s);
    const CarrierImage before = window->Picture().Carrier();
    for (const char* item : {"mnuOpen", "mnuSave", "mnuSaveAs", "mnuMessage"}) {
        Action(item)->trigger();
    }
    EXPECT_EQ(DialogsAsked(), 4u);
    EXPECT_TRUE(platform.messageDialogs.shown.empty());
    EXPECT_EQ(window->Picture().Carrier(), before);
    EXPECT_FALSE(pictureView->isVisible());
    EXPECT_EQ(window->Host().Message(), u"kept");
    EXPECT_EQ(lengthCounter->text(), u"4");
    EXPECT_EQ(pixelCounter->text(), u"0");
    EXPECT_TRUE(window->Files().PicturePath().isEmpty());
    EXPECT_TRUE(FilesInDirectory().isEmpty());
}

// Before opening, the message "old\nmessage" counts 12, because the line break is stored as \r\n:
// 3 + 2 + 7. Opening the picture empties the message, shows the view at the picture's own size,
// 20×15 at (0, 96), and counts 20 × 15 = 300 pixels.
TEST_F(FileCommandsTest, OpeningA20By15BitmapSizesTheViewCountsItsPixelsAndEmptiesTheMessage) {
    const CarrierImage picture = test_support::NoisyCarrier(20, 15, 1);
    const QString path = PlaceBitmap(u"small.bmp"_s, picture);
    TypeMessage(u"old\nmessage"_s);
    ASSERT_EQ(lengthCounter->text(), u"12");

    Choose("mnuOpen", path);
    EXPECT_TRUE(platform.messageDialogs.shown.empty());
    EXPECT_TRUE(pictureView->isVisible());
    EXPECT_EQ(pictureView->geometry(), QRect(0, 96, 20, 15));
    EXPECT_EQ(pixelCounter->text(), u"300");
    EXPECT_TRUE(window->Host().Message().empty());
    EXPECT_TRUE(messageBox->toPlainText().isEmpty());
    EXPECT_EQ(lengthCounter->text(), u"0");
    EXPECT_TRUE(SamePixels(window->Picture().Carrier(), picture));
    EXPECT_EQ(window->Files().PicturePath(), path);
}

// Every format opens with exact 8-bit channels; only a bitmap becomes the picture path.
TEST_F(FileCommandsTest, OpensBitmapsOfOtherKindsAndOtherFormatsWithExactChannels) {
    // Cases cover the program's own bitmap, Qt's indexed and 32-bit BMPs, PNG and PPM, and a PNG
    // whose name ends in .bmp. isBitmap follows the file's content, not its name: the PNG named
    // like a bitmap does not become the picture path.
    struct Case {
        const char* name;
        const char* qtFormat;   // written by Qt, or nullptr for our own 24-bit bitmap
        QImage::Format format;  // the image's format for Qt's writer
        bool isBitmap;
    };
    const Case cases[] = {
        {"ours.bmp", nullptr, QImage::Format_RGB32, true},
        {"indexed.bmp", "BMP", QImage::Format_Indexed8, true},
        {"qt32.bmp", "BMP", QImage::Format_ARGB32, true},
        {"photo.png", "PNG", QImage::Format_RGB32, false},
        {"portable.ppm", "PPM", QImage::Format_RGB32, false},
        {"named like a bitmap.bmp", "PNG", QImage::Format_RGB32, false},
    };
    unsigned seed = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Few colours, so that a 256-colour palette holds each exactly.
        const CarrierImage palette = test_support::NoisyCarrier(6, 1, ++seed);
        CarrierImage picture(7, 5);
        std::mt19937 pick(seed);
        for (std::int32_t y = 0; y < 5; ++y) {
            for (Colour& colour : picture.Row(y)) {
                colour = palette.ColourAt(static_cast<std::int32_t>(pick() % 6), 0);
            }
        }
        const QString path = PathOf(QString::fromLatin1(c.name));
        if (c.qtFormat == nullptr) {
            PlaceBitmap(QString::fromLatin1(c.name), picture);
        } else {
            // The ASSERT checks that Qt really produced the requested format before saving, so
            // each case tests the format it names.
            const QImage image = ImageFromCarrier(picture).convertToFormat(c.format);
            ASSERT_EQ(image.format(), c.format);
            ASSERT_TRUE(image.save(path, c.qtFormat));
        }
        // A fresh message before each open shows that every open empties it, not only the first.
        // 35 is 7 × 5.
        TypeMessage(u"x"_s);
        Choose("mnuOpen", path);
        EXPECT_TRUE(platform.messageDialogs.shown.empty());
        EXPECT_TRUE(SamePixels(window->Picture().Carrier(), picture));
        EXPECT_EQ(pixelCounter->text(), u"35");
        EXPECT_TRUE(window->Host().Message().empty());
        EXPECT_EQ(window->Files().PicturePath(), c.isBitmap ? path : QString());
    }
}

// After Open, the picture path is the opened bitmap. Save writes there with no second dialog,
// replaces the bytes with the program's own bitmap of the changed picture, and leaves no other
// file behind.
TEST_F(FileCommandsTest, SaveRightAfterOpenWritesOverTheOpenedFileWithoutADialog) {
    const QString path = PlaceBitmap(u"carrier.bmp"_s, test_support::NoisyCarrier(30, 20, 2));
    Choose("mnuOpen", path);
    window->Picture().Carrier().SetColour(3, 4, ColourOf(1, 2, 3));
    const CarrierImage changed = window->Picture().Carrier();

    Action("mnuSave")->trigger();
    EXPECT_EQ(DialogsAsked(), 1u);  // the Open's only
    EXPECT_TRUE(platform.messageDialogs.shown.empty());
    EXPECT_EQ(Contents(path), BitmapBytes(changed));
    EXPECT_EQ(FilesInDirectory(), QStringList{u"carrier.bmp"_s});
}

// Before any Open, the path is empty, so Save asks as Save As does and adds ".bmp". LoadPicture
// reads the result back to confirm it is a bitmap with the blank picture's pixels. The second Save
// then writes to that path without asking.
TEST_F(FileCommandsTest, SaveBeforeAnyOpenAsksAndWritesTheBlankPictureThenSavesThereAgain) {
    const CarrierImage blank = window->Picture().Carrier();
    const QString path = PathOf(u"new picture.bmp"_s);
    Choose("mnuSave", PathOf(u"new picture"_s));  // ".bmp" is added
    ASSERT_EQ(DialogsAsked(), 1u);
    EXPECT_EQ(platform.fileDialogs.asked[0].kind, FileDialogRequest::Kind::kSave);
    EXPECT_TRUE(platform.messageDialogs.shown.empty());
    const FileResult<LoadedPicture> saved = LoadPicture(path);
    ASSERT_TRUE(saved) << saved.error;
    EXPECT_TRUE(saved.value->isBitmap);
    EXPECT_TRUE(SamePixels(saved.value->carrier, blank));
    EXPECT_EQ(window->Files().PicturePath(), path);

    window->Picture().Carrier().SetColour(0, 0, ColourOf(9, 8, 7));
    Action("mnuSave")->trigger();
    EXPECT_EQ(DialogsAsked(), 1u);
    EXPECT_EQ(Contents(path), BitmapBytes(window->Picture().Carrier()));
}

// As root, a link that another user planted in a sticky, world-writable folder would make
// Save As replace a third user's file: it is refused with a message that says so.
TEST_F(FileCommandsTest, SaveAsRefusesALinkThatAnotherUserPlantedInASharedFolder) {
    // This needs root (to chown files to other users) and two existing accounts, otherwise it is
    // skipped. The folder is made sticky and writable by all with mode 01777. The victim file
    // belongs to daemon, and lchown gives the link itself to nobody without touching its target.
    const passwd* nobody = ::getpwnam("nobody");
    const passwd* daemon = ::getpwnam("daemon");
    if (::geteuid() != 0 || nobody == nullptr || daemon == nullptr) {
        GTEST_SKIP() << "needs root and the users nobody and daemon";
    }
    const QString shared = PathOf(u"shared"_s);
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString victim = PathOf(u"victim.bmp"_s);
    WriteFile(victim, "another user's file");
    ASSERT_EQ(::chown(QFile::encodeName(victim).constData(), daemon->pw_uid, daemon->pw_gid), 0);
    const QString link = shared + u"/planted.bmp"_s;
    ASSERT_TRUE(QFile::link(victim, link));
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), nobody->pw_uid, nobody->pw_gid), 0);

    window->ShowPicture(test_support::NoisyCarrier(8, 8, 6));
    // The replace question is answered Yes, so refusing the link is the save's own decision and
    // not the user's. The victim keeps its bytes, the link stays a link, and the path stays empty.
    platform.messageDialogs.answers = {true};  // replace the existing file: yes
    Choose("mnuSaveAs", link);
    EXPECT_EQ(Contents(victim), QByteArray("another user's file"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(window->Files().PicturePath().isEmpty());
    ASSERT_EQ(platform.messageDialogs.shown.size(), 1u);
    EXPECT_TRUE(
        platform.messageDialogs.shown[0].text.contains(u"another user made in a shared folder"))
        << platform.messageDialogs.shown[0].text.toStdString();
}

// Two dialogs so far: Open, then the cancelled Save As. Because Save As emptied the path even
// though it was cancelled, the following Save asks as well, as the third dialog. Nothing is
// written, so the opened file keeps its original bytes.
TEST_F(FileCommandsTest, SaveAsCancelledWritesNothingAndTheNextSaveAsksToo) {
    const QString path = PlaceBitmap(u"carrier.bmp"_s, test_support::NoisyCarrier(8, 8, 3));
    const QByteArray original = Contents(path);
    Choose("mnuOpen", path);
    window->Picture().Carrier().SetColour(1, 1, ColourOf(0, 0, 0));

    Action("mnuSaveAs")->trigger();  // cancelled
    EXPECT_EQ(DialogsAsked(), 2u);
    EXPECT_EQ(Contents(path), original);
    Action("mnuSave")->trigger();  // cancelled again
    EXPECT_EQ(DialogsAsked(), 3u);
    EXPECT_EQ(platform.fileDialogs.asked[2].title, u"Save Bitmap");
    EXPECT_EQ(Contents(path), original);
    EXPECT_EQ(FilesInDirectory(), QStringList{u"carrier.bmp"_s});
    EXPECT_TRUE(platform.messageDialogs.shown.empty());
}

// Two dialogs in total, Open and Save As. The later Save asks nothing and writes to the second
// name, and the first file keeps its bytes.
TEST_F(FileCommandsTest, SaveAsWritesTheNewNameWhichLaterSavesUse) {
    const QString first = PlaceBitmap(u"first.bmp"_s, test_support::NoisyCarrier(8, 8, 4));
    const QByteArray original = Contents(first);
    Choose("mnuOpen", first);
    const QString second = PathOf(u"second.bmp"_s);
    Choose("mnuSaveAs", second);
    EXPECT_EQ(window->Files().PicturePath(), second);
    window->Picture().Carrier().SetColour(2, 2, ColourOf(5, 5, 5));
    Action("mnuSave")->trigger();
    EXPECT_EQ(DialogsAsked(), 2u);
    EXPECT_EQ(Contents(second), BitmapBytes(window->Picture().Carrier()));
    EXPECT_EQ(Contents(first), original);
}

// A picture of another format is never replaced under its own name: the next Save
// asks, offering the same name with .png after a PNG, which keeps every pixel as PNG.
TEST_F(FileCommandsTest, AfterOpeningAPngSaveAsksOfferingAPngNameBesideIt) {
    // The folder is made by creating photos itself through mkpath("."). The PNG's own name, extra
    // dot included, is offered in its folder, while the picture path stays empty. Saving to the
    // .bmp name beside it leaves the PNG untouched and writes exact pixels.
    const QDir photos(PathOf(u"photos"_s));
    ASSERT_TRUE(photos.mkpath(u"."_s));
    const QString png = photos.filePath(u"holiday.2024.png"_s);
    const CarrierImage picture = test_support::NoisyCarrier(9, 6, 5);
    ASSERT_TRUE(ImageFromCarrier(picture).save(png, "PNG"));
    const QByteArray photo = Contents(png);
    Choose("mnuOpen", png);
    EXPECT_TRUE(window->Files().PicturePath().isEmpty());

    Action("mnuSave")->trigger();  // cancelled
    ASSERT_EQ(DialogsAsked(), 2u);
    const FileDialogRequest& asked = platform.fileDialogs.asked[1];
    EXPECT_EQ(asked.title, u"Save Bitmap");
    EXPECT_EQ(asked.initialDirectory, photos.path());
    EXPECT_EQ(asked.fileName, u"holiday.2024.png");
    EXPECT_EQ(Contents(png), photo);

    const QString bitmap = photos.filePath(u"holiday.2024.bmp"_s);
    Choose("mnuSave", bitmap);
    EXPECT_EQ(Contents(png), photo);
    const FileResult<LoadedPicture> saved = LoadPicture(bitmap);
    ASSERT_TRUE(saved) << saved.error;
    EXPECT_TRUE(SamePixels(saved.value->carrier, picture));
    EXPECT_EQ(window->Files().PicturePath(), bitmap);
}

// After a JPEG the name offered ends in .bmp: a photo's own name is never offered.
TEST_F(FileCommandsTest, AfterOpeningAJpegSaveOffersABitmapName) {
    // The second dialog is Save's, and it offers the JPEG's base name with .bmp in place of .jpg.
    const QString jpeg = PathOf(u"photo.jpg"_s);
    ASSERT_TRUE(ImageFromCarrier(test_support::NoisyCarrier(9, 6, 5)).save(jpeg, "JPEG"));
    Choose("mnuOpen", jpeg);
    Action("mnuSave")->trigger();  // cancelled
    ASSERT_EQ(DialogsAsked(), 2u);
    EXPECT_EQ(platform.fileDialogs.asked[1].fileName, u"photo.bmp");
}

// What the opened picture held beyond 8-bit RGB is said once, at its first save, beside
// the save; a picture that held nothing more saves without a word.
TEST_F(FileCommandsTest, TheFirstSaveSaysWhatItDropsOnce) {
    // The PNG is filled with half-transparent green, so opening it keeps something that 8-bit RGB
    // cannot. The first Save asks, since a PNG sets no path, and writes to glass-saved.png as
    // typed. It then says once what was dropped, naming the file as DisplayFileName shows it.
    QImage transparent(8, 5, QImage::Format_ARGB32);
    transparent.fill(qRgba(10, 200, 30, 128));
    const QString png = PathOf(u"glass.png"_s);
    ASSERT_TRUE(transparent.save(png, "PNG"));
    Choose("mnuOpen", png);
    const QString saved = PathOf(u"glass-saved.png"_s);
    Choose("mnuSave", saved);
    ASSERT_EQ(platform.messageDialogs.shown.size(), 1u);
    EXPECT_EQ(platform.messageDialogs.shown[0].text.toStdString(),
              u"Zarventa saved \"%1\": the saved picture drops the transparency (it is composed "
              u"onto white)."_s.arg(DisplayFileName(saved))
                  .toStdString());
    // The second Save goes to the now-known path with no new notice. The plain bitmap opened next
    // had nothing beyond RGB, so its Save adds no notice either.
    Action("mnuSave")->trigger();
    EXPECT_EQ(platform.messageDialogs.shown.size(), 1u);

    const QString plain = PlaceBitmap(u"plain.bmp"_s, test_support::NoisyCarrier(6, 4, 2));
    Choose("mnuOpen", plain);
    Action("mnuSave")->trigger();
    EXPECT_EQ(platform.messageDialogs.shown.size(), 1u);
}

// The bytes start with a UTF-8 byte-order mark, which must not reach the message. Every break,
// whether LF, CRLF or CR, is stored as \r\n, while the box shows plain \n. The length 31 is 10 + 2
// + 6 + 2 + 5 + 2 + 4, and 100 is 10 × 10 pixels.
TEST_F(FileCommandsTest, LoadMessageReadsEveryLineAndLeavesThePicturePathAlone) {
    const QString picture = PlaceBitmap(u"carrier.bmp"_s, test_support::NoisyCarrier(10, 10, 6));
    Choose("mnuOpen", picture);
    // A byte-order mark, and the three kinds of line break.
    const QByteArray text =
        "\xEF\xBB\xBF"
        "first line\nsecond\r\nthird\rlast";
    const QString messagePath = PathOf(u"message.txt"_s);
    WriteFile(messagePath, text);

    Choose("mnuMessage", messagePath);
    EXPECT_TRUE(platform.messageDialogs.shown.empty());
    EXPECT_EQ(window->Host().Message(), u"first line\r\nsecond\r\nthird\r\nlast");
    EXPECT_EQ(messageBox->toPlainText(), u"first line\nsecond\nthird\nlast");
    EXPECT_EQ(lengthCounter->text(), u"31");
    EXPECT_EQ(pixelCounter->text(), u"100");
    EXPECT_EQ(window->Files().PicturePath(), picture);

    // Save still goes to the picture's own file, and the message file stays.
    Action("mnuSave")->trigger();
    // Two dialogs, Open and Load Message: Save asked nothing. The picture file still loads
    // afterwards, and the message file keeps its bytes.
    EXPECT_EQ(DialogsAsked(), 2u);
    EXPECT_EQ(Contents(messagePath), text);
    EXPECT_TRUE(LoadPicture(picture));
}

// Bytes E9 and 80 do not form valid UTF-8, so the file is read as Windows-1252, where they are é
// and the euro sign.
TEST_F(FileCommandsTest, LoadMessageReadsWindows1252WhereTheBytesAreNotUtf8) {
    const QString path = PathOf(u"old.txt1"_s);
    WriteFile(path, "caf\xE9 \x80");
    Choose("mnuMessage", path);
    EXPECT_EQ(window->Host().Message(), u"caf\u00E9 \u20AC");
}

// The state that a failed command must leave: a picture, its path, a message.
struct Snapshot {
    // The counters are kept as their label texts. The message box text is not kept here and is
    // checked against a literal instead.
    CarrierImage carrier;
    QString picturePath;
    std::u16string message;
    QString lengthText;
    QString pixelText;
};

// Each test starts from a 12×7 bitmap opened through the menu and a typed message, so a failing
// command has a picture, a path and a message to leave alone. The snapshot is taken only after the
// ASSERT has confirmed the path.
class FailingFileCommandsTest : public FileCommandsTest {
  protected:
    void SetUp() override {
        FileCommandsTest::SetUp();
        picture = PlaceBitmap(u"carrier.bmp"_s, test_support::NoisyCarrier(12, 7, 7));
        Choose("mnuOpen", picture);
        TypeMessage(u"keep\nme"_s);
        ASSERT_EQ(window->Files().PicturePath(), picture);
        before = Take();
    }

    Snapshot Take() {
        return {window->Picture().Carrier(), window->Files().PicturePath(),
                window->Host().Message(), lengthCounter->text(), pixelCounter->text()};
    }

    void ExpectNothingChanged() {
        const Snapshot after = Take();
        EXPECT_EQ(after.carrier, before.carrier);
        EXPECT_EQ(after.picturePath, before.picturePath);
        EXPECT_EQ(after.message, before.message);
        EXPECT_EQ(messageBox->toPlainText(), u"keep\nme");
        EXPECT_EQ(after.lengthText, before.lengthText);
        EXPECT_EQ(after.pixelText, before.pixelText);
    }

    void ExpectOneFailureDialog(const QString& text) {
        ASSERT_EQ(platform.messageDialogs.shown.size(), 1u);
        const MessageDialogRequest& shown = platform.messageDialogs.shown[0];
        EXPECT_EQ(shown.text, text);
        EXPECT_TRUE(shown.title.isEmpty());  // the application's title
        // A failure notice is shown without the information icon.
        EXPECT_FALSE(shown.informationIcon);
    }

    QString picture;
    Snapshot before;
};

TEST_F(FailingFileCommandsTest, APictureThatCannotBeOpenedIsReportedWithTheReadersReason) {
    // ZARVENTA_TEST_DATA_DIR is a string literal, so adjacent literal concatenation builds the
    // folder path at compile time.
    const QString malformed = QString::fromUtf8(ZARVENTA_TEST_DATA_DIR "/malformed_bitmaps/");
    const QString notAPicture = PathOf(u"notes.bmp"_s);
    WriteFile(notAPicture, "just some text, not a picture");
    const QString missing = PathOf(u"missing.bmp"_s);
    // The reader's reason follows the full path in the notice. It covers pixel data cut short, a
    // picture over the size limit, a text file with a .bmp name, and a missing file, whose reason
    // ends with the system's own error text.
    const std::pair<QString, QString> cases[] = {
        {malformed + u"pixel_data_cut_short.bmp"_s, u"the file ends before its pixel data"_s},
        {malformed + u"carrier_just_over_1_gib.bmp"_s,
         u"the picture is too large: 65536 × 4097 pixels, more than Zarventa can hold"_s},
        {notAPicture, u"the file is not a picture that Zarventa can open"_s},
        {missing, u"the file cannot be read: No such file or directory"_s},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path.toStdString());
        // Clearing the shown list before each case lets ExpectOneFailureDialog count only that
        // case's notice.
        platform.messageDialogs.shown.clear();
        Choose("mnuOpen", path);
        ExpectOneFailureDialog(u"Zarventa cannot open \"%1\": %2."_s.arg(path, reason));
        ExpectNothingChanged();
    }
}

TEST_F(FailingFileCommandsTest, AMessageFileThatCannotBeReadIsReportedAndTheMessageStays) {
    const QString tooLarge = PathOf(u"huge.txt"_s);
    // The file is one byte past kMaxMessageFileBytes, the smallest size to be refused. The cast
    // fits QByteArray's size parameter.
    WriteFile(tooLarge, QByteArray(static_cast<qsizetype>(kMaxMessageFileBytes) + 1, 'a'));
    const QString folder = PathOf(u"folder.txt"_s);
    // The folder is named with .txt, so it is refused as a folder by what it is and not by its
    // name.
    ASSERT_TRUE(QDir().mkdir(folder));
    const std::pair<QString, QString> cases[] = {
        {tooLarge, u"the file is larger than 16 MiB, far more than any picture holds"_s},
        {folder, u"it is a folder, not a file"_s},
        {PathOf(u"missing.txt"_s), u"the file cannot be read: No such file or directory"_s},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path.toStdString());
        platform.messageDialogs.shown.clear();
        Choose("mnuMessage", path);
        ExpectOneFailureDialog(
            u"Zarventa cannot load the message from \"%1\": %2."_s.arg(path, reason));
        ExpectNothingChanged();
    }
}

TEST_F(FailingFileCommandsTest, ASaveIntoAMissingFolderIsReportedAndThePicturePathStays) {
    const QString target = PathOf(u"missing/carrier.bmp"_s);
    Choose("mnuSaveAs", target);
    ASSERT_EQ(platform.messageDialogs.shown.size(), 1u);
    const QString text = platform.messageDialogs.shown[0].text;
    // Only the start and the final full stop are fixed, because the system's error text between
    // them is not. No file is made in the missing folder.
    EXPECT_TRUE(text.startsWith(
        u"Zarventa cannot save the picture as \"%1\": the file cannot be written: "_s.arg(target)))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(u'.'));
    EXPECT_FALSE(QFileInfo::exists(target));
    // Save As had emptied the path, so the next Save asks again rather than writing
    // over the opened file.
    Action("mnuSave")->trigger();
    // Three dialogs: Open from SetUp, the failed Save As, and this Save.
    EXPECT_EQ(DialogsAsked(), 3u);
}

// A write that fails midway, here at a file size limit (which holds for root too),
// leaves the file that stood there, and the picture path, as they were.
TEST_F(FailingFileCommandsTest, ASaveThatFailsMidwayLeavesTheEarlierFileIntact) {
    // The new 300×200 picture needs about 300 × 200 × 3 = 180000 bytes of pixel data, well over
    // the 64 KiB soft limit, so the write must fail partway.
    const QByteArray earlier = Contents(picture);
    ASSERT_TRUE(
        window->ShowPicture(test_support::NoisyCarrier(300, 200, 8)));  // about 180 kB to write
    const CarrierImage changed = window->Picture().Carrier();

    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    limited.rlim_cur = rlim_t{64} * 1024;
    // With SIGXFSZ ignored, crossing the limit makes the write fail with "File too large" instead
    // of killing the test process. Both the limit and the handler are restored right after the
    // trigger, before any check can end the test.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    Action("mnuSave")->trigger();
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousHandler);

    // ShowPicture left the path alone, so Save wrote to carrier.bmp without a dialog. The failure
    // keeps that file's earlier bytes, the path, and the changed picture.
    EXPECT_EQ(DialogsAsked(), 1u);
    ASSERT_EQ(platform.messageDialogs.shown.size(), 1u);
    EXPECT_EQ(platform.messageDialogs.shown[0].text.toStdString(),
              u"Zarventa cannot save the picture as \"%1\": the file cannot be written: File "
              u"too large."_s.arg(picture)
                  .toStdString());
    EXPECT_EQ(Contents(picture), earlier);
    EXPECT_EQ(FilesInDirectory(), QStringList{u"carrier.bmp"_s});  // no temporary left
    EXPECT_EQ(window->Files().PicturePath(), picture);
    EXPECT_EQ(window->Picture().Carrier(), changed);

    // Once writing works again, the same Save goes through.
    Action("mnuSave")->trigger();
    EXPECT_EQ(Contents(picture), BitmapBytes(changed));
}

// The whole road: open, load a message, encode, save, reopen, decode.
TEST_F(FileCommandsTest, APictureOpenedEncodedSavedAndReopenedGivesTheMessageBack) {
    // The 64×48 carrier and the message go through Encode and Save. Another picture is shown in
    // between, so the reopen reads the file and not what is in memory. Three dialogs: Open, Load
    // Message, reopen. Save asked nothing, and the decoded message holds its break as \r\n.
    const QString path = PlaceBitmap(u"carrier.bmp"_s, test_support::NoisyCarrier(64, 48, 9));
    const QString messagePath = PathOf(u"secret.txt"_s);
    WriteFile(messagePath, "Meet me at noon.\nBring the map!");
    Choose("mnuOpen", path);
    Choose("mnuMessage", messagePath);
    SetKeyword(u"Mellow"_s);
    Action("mnuEncode")->trigger();
    ASSERT_EQ(DialogTexts(), std::vector{QStringOf(texts::kEncodingComplete)});
    const CarrierImage encoded = window->Picture().Carrier();
    Action("mnuSave")->trigger();

    // Something else in between, then the saved file again.
    window->ShowPicture(CarrierImage(5, 5));
    Choose("mnuOpen", path);
    ASSERT_TRUE(window->Host().Message().empty());
    EXPECT_TRUE(SamePixels(window->Picture().Carrier(), encoded));
    Action("mnuDecode")->trigger();
    EXPECT_EQ(DialogTexts(), (std::vector{QStringOf(texts::kEncodingComplete),
                                          QStringOf(texts::kDecodingComplete)}));
    EXPECT_EQ(window->Host().Message(), u"Meet me at noon.\r\nBring the map!");
    EXPECT_EQ(DialogsAsked(), 3u);
}

// `zarventa PICTURE` opens PICTURE as File > Open does once its dialog has chosen it:
// the same picture, path, counters and refusals, one window each way.
TEST_F(FileCommandsTest, APictureNamedAtStartOpensAsFileOpenDoes) {
    // Each path gets two fresh windows, each with its own FakePlatform: one opens through the menu
    // with a queued answer, the other through OpenPictureFile. The paths are a bitmap, a PNG, a
    // text file with a .bmp name and a missing file. Both windows must show the same notices,
    // path, carrier and pixel label, with no file dialog at start.
    const QString bitmap = PlaceBitmap(u"carrier.bmp"_s, test_support::NoisyCarrier(20, 15, 11));
    const QString png = PathOf(u"photo.png"_s);
    ASSERT_TRUE(ImageFromCarrier(test_support::NoisyCarrier(9, 6, 12)).save(png, "PNG"));
    const QString notAPicture = PathOf(u"notes.bmp"_s);
    WriteFile(notAPicture, "just some text, not a picture");
    for (const QString& path : {bitmap, png, notAPicture, PathOf(u"missing.bmp"_s)}) {
        SCOPED_TRACE(path.toStdString());
        FakePlatform fromMenuPlatform;
        MainWindow fromMenu(fromMenuPlatform.Services());
        fromMenuPlatform.fileDialogs.answers.push_back(path);
        fromMenu.Actions().open->trigger();
        FakePlatform atStartPlatform;
        MainWindow atStart(atStartPlatform.Services());
        atStart.OpenPictureFile(path);

        EXPECT_EQ(DialogTextsOf(atStartPlatform), DialogTextsOf(fromMenuPlatform));
        EXPECT_TRUE(atStartPlatform.fileDialogs.asked.empty());
        EXPECT_EQ(atStart.Files().PicturePath(), fromMenu.Files().PicturePath());
        EXPECT_EQ(atStart.Picture().Carrier(), fromMenu.Picture().Carrier());
        const auto* pixels = atStart.findChild<QLabel*>(u"lblLnP"_s);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels->text(), fromMenu.findChild<QLabel*>(u"lblLnP"_s)->text());
    }
}

TEST_F(FileCommandsTest, APictureNamedAtStartIsFoundFromTheWorkingDirectory) {
    // The relative name resolves against the working directory, which is restored before the
    // checks. The stored path must be absolute and name the same file; 12 is 4 × 3.
    const QString path = PlaceBitmap(u"here.bmp"_s, test_support::NoisyCarrier(4, 3, 13));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(directory.path()));
    window->OpenPictureFile(u"here.bmp"_s);
    QDir::setCurrent(previous);
    EXPECT_TRUE(platform.messageDialogs.shown.empty());
    EXPECT_EQ(pixelCounter->text(), u"12");
    EXPECT_EQ(QFileInfo(window->Files().PicturePath()), QFileInfo(path));
    EXPECT_TRUE(QFileInfo(window->Files().PicturePath()).isAbsolute());
}

// The pixel count is the exact W x H in plain digits while they fit the counter; a
// count too wide for it shows in millions, with the exact figure in the tooltip. Up to
// seven digits it is always plain digits.
TEST_F(WindowTest, ThePixelCounterShowsTheExactCountOrAShorterFormWithTheExactTooltip) {
    // Whether the digits fit depends on the font and the label's width, so each case accepts
    // either form. The ASSERT makes sure cases with no shorter form do fit. The tooltip gives " =
    // N pixels" only for counts past seven digits.
    const struct {
        std::int32_t width;
        std::int32_t height;
        std::uint64_t exact;
        const char16_t* shorter;
    } cases[] = {
        {20, 15, 300, nullptr},
        {1, 1, 1, nullptr},
        {3000, 3333, 9'999'000, nullptr},  // seven digits
        {4096, 4096, 16'777'216, u"16.8 M"},
        {4097, 4097, 16'785'409, u"16.8 M"},  // single precision makes it 16785408
    };
    const QFontMetrics metrics = pixelCounter->fontMetrics();
    const int width = pixelCounter->contentsRect().width();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        ASSERT_TRUE(window->ShowPicture(CarrierImage(c.width, c.height)));
        const QString digits = QString::number(c.exact);
        const bool fits = metrics.horizontalAdvance(digits) <= width;
        ASSERT_TRUE(fits || c.shorter != nullptr) << "seven digits always fit";
        EXPECT_EQ(pixelCounter->text(), fits ? digits : QString::fromUtf16(c.shorter));
        EXPECT_LE(metrics.horizontalAdvance(pixelCounter->text()), width);
        const QString tip = PixelCounterToolTip(window->Picture().Carrier(), {});
        EXPECT_EQ(tip.contains(u" = "_s + digits + u" pixels"_s), c.exact > 9'999'999)
            << tip.toStdString();
    }
}

TEST_F(WindowTest, NineDigitsAreTooWideForTheCounterAndShowInMillions) {
    const QFontMetrics metrics = pixelCounter->fontMetrics();
    const int width = pixelCounter->contentsRect().width();
    // PixelCounterText keeps three significant figures in millions: 99,960,000 rounds up to "100
    // M", and 268,435,456 gives "268 M". Seven digits stay plain digits even at a width of 1.
    // ShortPixelCount gives 12,345,678 as "12.3 M".
    ASSERT_GT(metrics.horizontalAdvance(u"100000000"_s), width);
    EXPECT_EQ(PixelCounterText(100'000'000, metrics, width), u"100 M");
    EXPECT_EQ(PixelCounterText(268'435'456, metrics, width), u"268 M");
    EXPECT_EQ(PixelCounterText(99'960'000, metrics, width), u"100 M");
    EXPECT_EQ(PixelCounterText(9'999'999, metrics, 1), u"9999999") << "seven digits stay";
    EXPECT_EQ(ShortPixelCount(12'345'678), u"12.3 M");
}

}  // namespace
}  // namespace zarventa::test_support

// The Help menu: the About box, and the documents handed to the document viewer.

#include "ui/window/help_commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/help_documents.h"
#include "tests/support/test_files.h"
#include "tests/ui/window_fixture.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

TEST_F(WindowTest, AboutShowsOneInformationBoxAndChangesNothing) {
    TypeMessage(u"abc"_s);
    Action("mnuAbout")->trigger();
    // Exactly one dialog is shown, and it is the About box with the information icon.
    ASSERT_EQ(platform.messageDialogs.shown.size(), 1u);
    const MessageDialogRequest& about = platform.messageDialogs.shown[0];
    EXPECT_EQ(about.title, u"About Zarventa");
    EXPECT_TRUE(about.informationIcon);
    EXPECT_EQ(about.text, AboutText());

    // A sentence naming the product, its version and its date, an empty line, and the
    // copyright on one line.
    const QStringList parts = about.text.split(u"\r\n\r\n"_s);
    ASSERT_EQ(parts.size(), 2);
    const QString& statement = parts[0];
    EXPECT_TRUE(statement.contains(u"Zarventa"_s));
    EXPECT_TRUE(statement.contains(u"1.60"_s));
    EXPECT_TRUE(statement.contains(u"12/17/2026"_s));
    EXPECT_TRUE(statement.endsWith(u'.'));
    EXPECT_FALSE(statement.contains(u'\r') || statement.contains(u'\n'));
    EXPECT_TRUE(parts[1].startsWith(u"Copyright"_s));
    EXPECT_FALSE(parts[1].contains(u'\r') || parts[1].contains(u'\n'));

    // The message, the keyword and the length counter are as before, and no document was opened.
    EXPECT_EQ(window->Host().Message(), u"abc");
    EXPECT_EQ(keywordBox->text(), u"Tamik");
    EXPECT_EQ(lengthCounter->text(), u"3");
    EXPECT_TRUE(platform.documentViewer.shown.empty());
}

TEST_F(WindowTest, HowToUseAndLicenseShowTheirDocumentOnceEachTimeAndChangeNothing) {
    TypeMessage(u"abc"_s);
    const CarrierImage before = window->Picture().Carrier();
    // Triggering How To Use twice checks that the viewer opens on every trigger, not only the
    // first.
    for (const char* item : {"mnuHowToUse", "mnuHowToUse", "mnuLicense"}) {
        Action(item)->trigger();
    }
    const auto& shown = platform.documentViewer.shown;
    ASSERT_EQ(shown.size(), 3u);
    // The expected names follow the order in which the items were triggered above.
    const QString expectedNames[] = {u"HowToUse.txt"_s, u"HowToUse.txt"_s, u"License.txt"_s};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].parent, window.get());
        const QFileInfo document(shown[i].path);
        EXPECT_TRUE(document.isAbsolute());
        EXPECT_EQ(document.fileName(), expectedNames[i]);
    }
    EXPECT_TRUE(platform.messageDialogs.shown.empty());
    EXPECT_EQ(window->Host().Message(), u"abc");
    EXPECT_EQ(keywordBox->text(), u"Tamik");
    EXPECT_EQ(lengthCounter->text(), u"3");
    EXPECT_EQ(pixelCounter->text(), u"0");
    EXPECT_EQ(window->Picture().Carrier(), before);
}

// A path with spaces and shell characters reaches the viewer as it is.
TEST(HelpCommands, APathWithSpacesAndShellCharactersReachesTheViewerWhole) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The folder name holds spaces, quotes, a semicolon, a dollar sign and an ampersand, and the
    // viewer must still get the path as one whole string.
    const QString directory = root.filePath(u"My Documents; rm -rf $HOME & 'quoted' \"too\""_s);
    PlaceDocument(directory, u"HowToUse.txt"_s);
    RecordingMessageDialogs dialogs;
    RecordingDocumentViewer viewer;
    // Built with no parent and a single document folder; the dialogs and the viewer record the
    // calls made to them.
    HelpCommands help(nullptr, dialogs, viewer, {directory});
    help.HowToUse();
    ASSERT_EQ(viewer.shown.size(), 1u);
    // The path is the folder and the file name joined with '/', with no quoting or escaping added.
    EXPECT_EQ(viewer.shown[0].path, directory + u"/HowToUse.txt"_s);
    EXPECT_TRUE(dialogs.shown.empty());
}

// The build puts the documents beside the program, where it finds them.
TEST(HelpDocuments, LieBesideTheBuiltProgram) {
    // ZARVENTA_PROGRAM_DIR holds the folder of the built program, and the documents must be looked
    // up from there.
    const QString programDirectory = QString::fromUtf8(ZARVENTA_PROGRAM_DIR);
    const QStringList directories = HelpDocumentDirectories(programDirectory);
    for (const char16_t* name : {kHowToUseDocument, kLicenseDocument}) {
        const QString path = HelpDocumentPath(QString::fromUtf16(name), directories);
        // Each document found through the search folders lies directly in the program's folder.
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(programDirectory).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
    }
    QFile howToUse(QDir(programDirectory).filePath(u"HowToUse.txt"_s));
    ASSERT_TRUE(howToUse.open(QIODevice::ReadOnly));
    const QString guide = QString::fromUtf8(howToUse.readAll());
    // Reading the files checks that they hold the actual documents, not just that files with those
    // names exist.
    EXPECT_TRUE(guide.contains(u"The default keyword, Tamik, is known to everyone"_s));
    QFile license(QDir(programDirectory).filePath(u"License.txt"_s));
    ASSERT_TRUE(license.open(QIODevice::ReadOnly));
    EXPECT_TRUE(license.readAll().startsWith("MIT License"));
}

}  // namespace
}  // namespace zarventa::test_support

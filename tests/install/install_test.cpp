// `cmake --install` into a fresh prefix: the programs, the documents, the desktop entry
// with its metadata, the icons, the manual pages and the completion where the
// freedesktop and Debian conventions expect them, and the installed program finding its
// documents.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>

#include "files/picture_file.h"
#include "platform/help_documents.h"
#include "tests/support/test_files.h"
#include "ui/window/help_commands.h"

namespace zarventa {
namespace {

using test_support::Contents;

using namespace Qt::StringLiterals;

// Exit code and merged output of one child process; -1 means the program did not finish or did not
// exit normally.
struct ProgramRun {
    int exitCode = -1;
    QString output;
};

ProgramRun RunProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    // Merged channels put the program's error messages into the same output that failing
    // assertions print.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits up to 120 seconds; on time-out the process's error string takes the place of the
    // output.
    if (!process.waitForFinished(120'000)) {
        return {-1, u"did not finish: "_s + process.errorString()};
    }
    // A crash reports -1 rather than whatever exit code QProcess holds.
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromLocal8Bit(process.readAll())};
}

class InstallTest : public ::testing::Test {
  protected:
    // Installs once for the whole suite into one temporary prefix that every test reads through
    // prefix_; a failed install fails the set-up and prints the tool's output.
    static void SetUpTestSuite() {
        prefix_ = new QTemporaryDir;
        ASSERT_TRUE(prefix_->isValid());
        const ProgramRun install =
            RunProgram(QString::fromUtf8(ZARVENTA_CMAKE),
                       {u"--install"_s, QString::fromUtf8(ZARVENTA_BUILD_DIR), u"--prefix"_s,
                        prefix_->path()});
        ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    }
    // Deleting the QTemporaryDir removes the installed tree along with it.
    static void TearDownTestSuite() {
        delete prefix_;
        prefix_ = nullptr;
    }

    // Resolves a path relative to the install prefix, so it is usable only between the suite's
    // set-up and tear-down.
    static QString Installed(const QString& relative) {
        return QDir(prefix_->path()).filePath(relative);
    }

    static QTemporaryDir* prefix_;
};

QTemporaryDir* InstallTest::prefix_ = nullptr;

// The square PNG icon sizes, used both for the list of expected files and for the rendering
// checks.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Relative path of the PNG icon for one size; 48 gives a 48x48 folder under the hicolor theme's
// share/icons.
QString IconPath(int size) {
    return u"share/icons/hicolor/%1x%1/apps/zarventa.png"_s.arg(size);
}

TEST_F(InstallTest, PutsEveryFileWhereTheDesktopLooks) {
    QStringList files{u"bin/zarventa"_s,
                      u"bin/zarventa-cli"_s,
                      QStringLiteral(ZARVENTA_PICTURE_MODULE),
                      u"share/zarventa/HowToUse.txt"_s,
                      u"share/zarventa/License.txt"_s,
                      u"share/applications/org.zarventa.Zarventa.desktop"_s,
                      u"share/metainfo/org.zarventa.Zarventa.metainfo.xml"_s,
                      u"share/icons/hicolor/scalable/apps/zarventa.svg"_s,
                      u"share/man/man1/zarventa.1.gz"_s,
                      u"share/man/man1/zarventa-cli.1.gz"_s,
                      u"share/bash-completion/completions/zarventa-cli"_s,
                      u"share/doc/zarventa/copyright"_s,
                      u"share/doc/zarventa/changelog.Debian.gz"_s};
    // Each size adds one PNG icon to the expected files, and each language adds four: its
    // catalogue, its instructions and both manual pages.
    for (const int size : kIconSizes) {
        files << IconPath(size);
    }
    for (const char* language : {"de", "fr"}) {
        files << u"share/locale/%1/LC_MESSAGES/zarventa.mo"_s.arg(QLatin1StringView(language))
              << u"share/zarventa/HowToUse.%1.txt"_s.arg(QLatin1StringView(language))
              << u"share/man/%1/man1/zarventa.1.gz"_s.arg(QLatin1StringView(language))
              << u"share/man/%1/man1/zarventa-cli.1.gz"_s.arg(QLatin1StringView(language));
    }
    for (const QString& relative : files) {
        EXPECT_TRUE(QFileInfo(Installed(relative)).isFile()) << relative.toStdString();
    }
    // Only the two programs must be executable; the module and the data files only need to exist.
    for (const char* program : {"bin/zarventa", "bin/zarventa-cli"}) {
        EXPECT_TRUE(QFileInfo(Installed(QString::fromLatin1(program))).isExecutable()) << program;
    }
    // The installed licence and instructions must be byte-for-byte copies of the files in the
    // source tree.
    EXPECT_EQ(Contents(Installed(u"share/zarventa/License.txt"_s)),
              Contents(QString::fromUtf8(ZARVENTA_SOURCE_DIR "/LICENSE")));
    EXPECT_EQ(Contents(Installed(u"share/zarventa/HowToUse.txt"_s)),
              Contents(QString::fromUtf8(ZARVENTA_SOURCE_DIR "/docs/HowToUse.txt")));
}

// The desktop entry is named by the AppStream id, and offers "Open with Zarventa" for
// every kind of picture that Open reads.
TEST_F(InstallTest, TheDesktopEntryIsValidAndOpensEveryPictureThatOpenReads) {
    const QString entry = Installed(u"share/applications/org.zarventa.Zarventa.desktop"_s);
    // The output is checked as well as the exit code, so a warning alone also fails the test.
    const ProgramRun validate = RunProgram(u"desktop-file-validate"_s, {entry});
    EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();
    EXPECT_FALSE(validate.output.contains(u"error:"_s)) << validate.output.toStdString();
    EXPECT_FALSE(validate.output.contains(u"warning:"_s)) << validate.output.toStdString();

    QSettings desktop(entry, QSettings::IniFormat);
    desktop.beginGroup(u"Desktop Entry"_s);
    EXPECT_EQ(desktop.value(u"Type"_s).toString(), u"Application");
    EXPECT_EQ(desktop.value(u"Name"_s).toString(), u"Zarventa");
    EXPECT_EQ(desktop.value(u"Exec"_s).toString(), u"zarventa %f");
    EXPECT_EQ(desktop.value(u"Icon"_s).toString(), u"zarventa");
    // QSettings reads "Utility;Graphics;" as it stands: no list separator in INI.
    const QString text = QString::fromUtf8(Contents(entry));
    // Exactly one such line must exist, including its trailing separator.
    EXPECT_EQ(text.count(u"\nCategories=Utility;Graphics;\n"_s), 1);

    // Read from the text: QSettings stops a value at its first ";".
    const QStringList lines = text.split(u'\n');
    const auto mimeLine = std::ranges::find_if(
        lines, [](const QString& line) { return line.startsWith(u"MimeType="_s); });
    ASSERT_NE(mimeLine, lines.end());
    ASSERT_TRUE(mimeLine->endsWith(u';')) << mimeLine->toStdString();
    // mid(9) skips the "MimeType=" prefix, and the empty part after the trailing ";" is dropped.
    const QStringList mimeTypes = mimeLine->mid(9).split(u';', Qt::SkipEmptyParts);
    EXPECT_EQ(mimeTypes.front(), u"image/bmp");
    // Every file name pattern of Open's dialog, as the desktop's MIME database names it.
    QString patterns = OtherPicturesFilter();
    // Keeps only the patterns between the parentheses; for example "X (*.a *.b)" becomes "*.a
    // *.b", which is then split at spaces.
    patterns = patterns.mid(patterns.indexOf(u'(') + 1).remove(u')');
    const QMimeDatabase database;
    for (const QString& pattern : patterns.split(u' ', Qt::SkipEmptyParts)) {
        // Each pattern's leading "*" is replaced by a base name, and the type is looked up by
        // extension alone because no such file exists.
        const QString name =
            database.mimeTypeForFile(u"picture"_s + pattern.mid(1), QMimeDatabase::MatchExtension)
                .name();
        EXPECT_TRUE(mimeTypes.contains(name)) << pattern.toStdString() << " " << name.toStdString();
    }
    // The AppStream metadata provides the same types and launches this entry.
    const QString metainfo = QString::fromUtf8(
        Contents(Installed(u"share/metainfo/org.zarventa.Zarventa.metainfo.xml"_s)));
    EXPECT_TRUE(metainfo.contains(
        u"<launchable type=\"desktop-id\">org.zarventa.Zarventa.desktop</launchable>"_s));
    // Every type in the desktop entry must also appear as a mediatype element in the metadata.
    for (const QString& type : mimeTypes) {
        EXPECT_TRUE(metainfo.contains(u"<mediatype>%1</mediatype>"_s.arg(type)))
            << type.toStdString();
    }
}

TEST_F(InstallTest, TheMetadataIsValidAppStream) {
    // --no-net keeps the validation from reaching the network.
    const ProgramRun validate = RunProgram(
        u"appstreamcli"_s, {u"validate"_s, u"--no-net"_s,
                            Installed(u"share/metainfo/org.zarventa.Zarventa.metainfo.xml"_s)});
    EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();
}

// One drawing, rendered at each size: every size is sharp rather than scaled from one.
TEST_F(InstallTest, TheIconIsRenderedAtEverySizeFromItsScalableDrawing) {
    // The installed scalable icon is the source drawing, unchanged.
    EXPECT_EQ(Contents(Installed(u"share/icons/hicolor/scalable/apps/zarventa.svg"_s)),
              Contents(QString::fromUtf8(ZARVENTA_SOURCE_DIR "/packaging/zarventa.svg")));
    for (const int size : kIconSizes) {
        SCOPED_TRACE(size);
        const QString path = Installed(IconPath(size));
        // Each PNG must start with the eight-byte PNG signature and load at exactly its nominal
        // size.
        EXPECT_TRUE(Contents(path).startsWith("\x89PNG\r\n\x1A\n"));
        const QImage icon(path);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(size, size));
        // The frame fills the corners' neighbourhood and the picture the middle, so the
        // drawing covers the whole square in colour.
        const QColor middle = icon.pixelColor(size / 2, size / 2);
        // A point an eighth of the way in from the left and the centre must both be opaque, and
        // the centre must differ from a point near the top edge; at size 16 that point is at y =
        // 0.
        EXPECT_EQ(icon.pixelColor(size / 8, size / 2).alpha(), 255);
        EXPECT_EQ(middle.alpha(), 255);
        EXPECT_NE(middle, icon.pixelColor(size / 2, size / 32));
    }
}

TEST_F(InstallTest, TheInstalledProgramFindsItsDocumentsInItsDataDirectory) {
    // The document folders are worked out from the installed bin folder, and each document must
    // resolve under share/zarventa in the prefix.
    const QStringList directories = HelpDocumentDirectories(Installed(u"bin"_s));
    for (const char16_t* name : {kHowToUseDocument, kLicenseDocument}) {
        const QString document = QString::fromUtf16(name);
        // cleanPath removes doubled separators and ".." segments from the expected path before the
        // comparison.
        EXPECT_EQ(HelpDocumentPath(document, directories),
                  QDir::cleanPath(Installed(u"share/zarventa/"_s + document)));
    }
}

TEST_F(InstallTest, TheInstalledCommandLineProgramRuns) {
    // Runs the binary from the prefix, not the one in the build tree, and expects a version string
    // in its output.
    const ProgramRun version = RunProgram(Installed(u"bin/zarventa-cli"_s), {u"--version"_s});
    EXPECT_EQ(version.exitCode, 0) << version.output.toStdString();
    EXPECT_TRUE(version.output.contains(u"1.60"_s)) << version.output.toStdString();
}

// Qt's picture readers are in a module of the program's own, found from where the
// program is installed: a PNG reads under any prefix.
TEST_F(InstallTest, TheInstalledCommandLineProgramReadsOtherFormatsThroughItsModule) {
    // The module named by the build must be present in the prefix before the program can load it.
    EXPECT_TRUE(QFileInfo(Installed(QStringLiteral(ZARVENTA_PICTURE_MODULE))).isFile());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath(u"picture.png"_s);
    // A 40-by-30 picture in a single colour, saved as PNG by Qt, for the command line program to
    // read through its module.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(png));
    const ProgramRun capacity = RunProgram(Installed(u"bin/zarventa-cli"_s), {u"capacity"_s, png});
    EXPECT_EQ(capacity.exitCode, 0) << capacity.output.toStdString();
    // The capacity is the whole output, compared after trimming the line end.
    EXPECT_EQ(capacity.output.trimmed(), u"297"_s);
}

}  // namespace
}  // namespace zarventa

// `cmake --install` into a fresh prefix: the programs, the documents, the desktop entry
// and the icon where the freedesktop conventions expect them, and the installed program
// finding its documents.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "tests/support/test_files.h"
#include "ui/app_icon.h"
#include "ui/help_commands.h"

namespace zarventa {
namespace {

using testing::Contents;

using namespace Qt::StringLiterals;

struct ProgramRun {
    int exitCode = -1;
    QString output;
};

ProgramRun RunProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120'000)) {
        return {-1, u"did not finish: "_s + process.errorString()};
    }
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromLocal8Bit(process.readAll())};
}

class InstallTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        prefix_ = new QTemporaryDir;
        ASSERT_TRUE(prefix_->isValid());
        const ProgramRun install =
            RunProgram(QString::fromUtf8(ZARVENTA_CMAKE),
                       {u"--install"_s, QString::fromUtf8(ZARVENTA_BUILD_DIR), u"--prefix"_s,
                        prefix_->path()});
        ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    }
    static void TearDownTestSuite() {
        delete prefix_;
        prefix_ = nullptr;
    }

    static QString Installed(const QString& relative) {
        return QDir(prefix_->path()).filePath(relative);
    }

    static QTemporaryDir* prefix_;
};

QTemporaryDir* InstallTest::prefix_ = nullptr;

TEST_F(InstallTest, PutsEveryFileWhereTheDesktopLooks) {
    for (const char* relative :
         {"bin/zarventa", "bin/zarventa-cli", "share/zarventa/HowToUse.txt",
          "share/zarventa/License.txt", "share/applications/zarventa.desktop",
          "share/icons/hicolor/32x32/apps/zarventa.png"}) {
        const QFileInfo file(Installed(QString::fromLatin1(relative)));
        EXPECT_TRUE(file.isFile()) << relative;
    }
    for (const char* program : {"bin/zarventa", "bin/zarventa-cli"}) {
        EXPECT_TRUE(QFileInfo(Installed(QString::fromLatin1(program))).isExecutable()) << program;
    }
    EXPECT_EQ(Contents(Installed(u"share/zarventa/License.txt"_s)),
              Contents(QString::fromUtf8(ZARVENTA_SOURCE_DIR "/LICENSE")));
    EXPECT_EQ(Contents(Installed(u"share/zarventa/HowToUse.txt"_s)),
              Contents(QString::fromUtf8(ZARVENTA_SOURCE_DIR "/docs/HowToUse.txt")));
}

TEST_F(InstallTest, TheDesktopEntryIsValidAndStartsTheProgramWithoutAFileArgument) {
    const QString entry = Installed(u"share/applications/zarventa.desktop"_s);
    const ProgramRun validate = RunProgram(u"desktop-file-validate"_s, {entry});
    EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();
    EXPECT_FALSE(validate.output.contains(u"error:"_s)) << validate.output.toStdString();
    EXPECT_FALSE(validate.output.contains(u"warning:"_s)) << validate.output.toStdString();

    QSettings desktop(entry, QSettings::IniFormat);
    desktop.beginGroup(u"Desktop Entry"_s);
    EXPECT_EQ(desktop.value(u"Type"_s).toString(), u"Application");
    EXPECT_EQ(desktop.value(u"Name"_s).toString(), u"Zarventa");
    EXPECT_EQ(desktop.value(u"Exec"_s).toString(), u"zarventa");
    EXPECT_EQ(desktop.value(u"Icon"_s).toString(), u"zarventa");
    EXPECT_FALSE(desktop.contains(u"MimeType"_s));
    // QSettings reads "Utility;Graphics;" as it stands: no list separator in INI.
    EXPECT_EQ(QString::fromUtf8(Contents(entry)).count(u"\nCategories=Utility;Graphics;\n"_s), 1);
}

TEST_F(InstallTest, TheIconIsTheWindowsOwnAsA32By32Png) {
    const QString path = Installed(u"share/icons/hicolor/32x32/apps/zarventa.png"_s);
    EXPECT_TRUE(Contents(path).startsWith("\x89PNG\r\n\x1A\n"));
    const QImage icon(path);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(32, 32));
    const QImage expected = AppIconImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(icon.convertToFormat(QImage::Format_ARGB32), expected);
}

TEST_F(InstallTest, TheInstalledProgramFindsItsDocumentsInItsDataDirectory) {
    const QStringList directories = HelpDocumentDirectories(Installed(u"bin"_s));
    for (const char16_t* name : {kHowToUseDocument, kLicenseDocument}) {
        const QString document = QString::fromUtf16(name);
        EXPECT_EQ(HelpDocumentPath(document, directories),
                  QDir::cleanPath(Installed(u"share/zarventa/"_s + document)));
    }
}

TEST_F(InstallTest, TheInstalledCommandLineProgramRuns) {
    const ProgramRun version = RunProgram(Installed(u"bin/zarventa-cli"_s), {u"--version"_s});
    EXPECT_EQ(version.exitCode, 0) << version.output.toStdString();
    EXPECT_TRUE(version.output.contains(u"1.60"_s)) << version.output.toStdString();
}

}  // namespace
}  // namespace zarventa

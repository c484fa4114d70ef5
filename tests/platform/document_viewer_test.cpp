// The document viewer: the desktop's opener first, watched for a while without blocking,
// then a plain-text editor, then a read-only window of the program's own.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>

#include "platform/qt_document_viewer.h"
#include "platform/testing/recording_message_dialogs.h"
#include "platform/testing/recording_program_starter.h"
#include "platform/text_document_window.h"
#include "tests/support/test_files.h"

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::WriteFile;

// Starts only the editors it is told exist, and keeps every one it was asked for.
class SomeEditorsStarter final : public ProgramStarter {
  public:
    explicit SomeEditorsStarter(QSet<QString> existing = {}) : existing_(std::move(existing)) {}
    bool Start(const QString& program, const QStringList& arguments) override {
        tried.push_back(program);
        argumentsGiven.push_back(arguments);
        return existing_.contains(program);
    }
    QStringList tried;
    std::vector<QStringList> argumentsGiven;

  private:
    QSet<QString> existing_;
};

class DocumentViewerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(directory.isValid());
        document = directory.filePath(u"Read Me; rm -rf $HOME & 'quoted'.txt"_s);
        WriteFile(document, "First line\n  indented \xE2\x80\x94 second\n");
    }

    // An opener that writes its arguments beside itself, then runs `body` (shell code).
    QString Opener(const QString& body, const QString& name = u"opener"_s) {
        QString path = directory.filePath(name);
        WriteFile(path,
                  ("#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$0.arguments\"\n" + body + "\n").toUtf8());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QStringList OpenerArguments() const {
        const QByteArray bytes = test_support::Contents(directory.filePath(u"opener.arguments"_s));
        QStringList arguments = QString::fromUtf8(bytes).split(QChar(u'\0'));
        arguments.removeLast();  // after the last terminator
        return arguments;
    }

    DocumentPrograms Programs(const QString& opener, std::chrono::milliseconds watch = 5s) {
        return {opener, watch, {u"first-editor"_s, u"second-editor"_s, u"third-editor"_s}};
    }

    // Waits until the viewer has stopped watching every opener it started.
    static bool OpenersDone(QtDocumentViewer& viewer) {
        return QTest::qWaitFor([&] { return viewer.findChildren<QProcess*>().isEmpty(); }, 20'000);
    }

    static QList<QPlainTextEdit*> OwnWindows(QWidget& parent) {
        return parent.findChildren<QPlainTextEdit*>(u"textDocumentWindow"_s);
    }

    QTemporaryDir directory;
    QString document;
    QWidget parent;
    test_support::RecordingMessageDialogs dialogs;
};

TEST_F(DocumentViewerTest, AnOpenerThatShowsTheDocumentIsTheEnd) {
    SomeEditorsStarter editors({u"first-editor"_s});
    QtDocumentViewer viewer(editors, dialogs, Programs(Opener(u"exit 0"_s)));
    viewer.Show(&parent, document);
    ASSERT_TRUE(OpenersDone(viewer));
    // The path reaches the opener as one argument, spaces and shell characters included.
    EXPECT_EQ(OpenerArguments(), QStringList{document});
    EXPECT_TRUE(editors.tried.isEmpty());
    EXPECT_TRUE(OwnWindows(parent).isEmpty());
    EXPECT_TRUE(dialogs.shown.empty());
}

// A failed start, a non-zero exit or a crash within the watch: the first editor that
// starts gets the document, and the window never waits for any of it.
TEST_F(DocumentViewerTest, WhenTheOpenerFailsTheFirstEditorThatStartsGetsTheDocument) {
    const struct {
        const char* what;
        QString opener;
        bool takesAWhile;
    } openers[] = {
        {"exits 3", Opener(u"sleep 0.3; exit 3"_s, u"exits"_s), true},
        {"killed", Opener(u"kill -9 $$"_s, u"killed"_s), false},
        {"missing", directory.filePath(u"no such opener"_s), false},
    };
    for (const auto& c : openers) {
        SCOPED_TRACE(c.what);
        SomeEditorsStarter editors({u"second-editor"_s, u"third-editor"_s});
        QtDocumentViewer viewer(editors, dialogs, Programs(c.opener));
        viewer.Show(&parent, document);
        if (c.takesAWhile) {
            EXPECT_TRUE(editors.tried.isEmpty());  // Show returned before the opener ended
        }
        ASSERT_TRUE(OpenersDone(viewer));
        EXPECT_EQ(editors.tried, (QStringList{u"first-editor"_s, u"second-editor"_s}));
        for (const QStringList& arguments : editors.argumentsGiven) {
            EXPECT_EQ(arguments, QStringList{document});
        }
        EXPECT_TRUE(OwnWindows(parent).isEmpty());
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

// An opener that is still running when the watch ends shows the document (it waits
// while its viewer is open); its later exit changes nothing.
TEST_F(DocumentViewerTest, AnOpenerStillRunningAfterTheWatchCountsAsShowingTheDocument) {
    SomeEditorsStarter editors;
    QtDocumentViewer viewer(editors, dialogs, Programs(Opener(u"sleep 1; exit 4"_s), 100ms));
    viewer.Show(&parent, document);
    ASSERT_TRUE(OpenersDone(viewer));
    EXPECT_TRUE(editors.tried.isEmpty());
    EXPECT_TRUE(OwnWindows(parent).isEmpty());
}

TEST_F(DocumentViewerTest, WithoutOpenerAndEditorsTheProgramsOwnWindowShowsTheDocument) {
    SomeEditorsStarter editors;
    QtDocumentViewer viewer(editors, dialogs, Programs(Opener(u"exit 1"_s)));
    viewer.Show(&parent, document);
    ASSERT_TRUE(OpenersDone(viewer));
    EXPECT_EQ(editors.tried.size(), 3);
    EXPECT_TRUE(dialogs.shown.empty());
    ASSERT_EQ(OwnWindows(parent).size(), 1);
    QPlainTextEdit* own = OwnWindows(parent).front();
    EXPECT_TRUE(own->isWindow());
    EXPECT_TRUE(own->isVisible());
    EXPECT_EQ(own->windowTitle(), u"Read Me; rm -rf $HOME & 'quoted'.txt");
    EXPECT_EQ(own->toPlainText(), u"First line\n  indented \u2014 second\n");
    EXPECT_TRUE(own->isReadOnly());
    EXPECT_TRUE(own->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));

    // Asked again while it is open: the same window, brought to the front.
    viewer.Show(&parent, document);
    ASSERT_TRUE(OpenersDone(viewer));
    EXPECT_EQ(OwnWindows(parent), QList{own});

    // Escape closes it, and it goes.
    QTest::keyClick(own, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return OwnWindows(parent).isEmpty(); }, 5'000));
    viewer.Show(&parent, document);
    ASSERT_TRUE(OpenersDone(viewer));
    EXPECT_EQ(OwnWindows(parent).size(), 1);
}

// The own window belongs to the main window: closing that one still ends the program's
// event loop, as closing the main window must.
TEST_F(DocumentViewerTest, TheOwnWindowDoesNotKeepTheProgramRunning) {
    SomeEditorsStarter editors;
    QtDocumentViewer viewer(editors, dialogs, Programs(Opener(u"exit 1"_s)));
    parent.show();
    viewer.Show(&parent, document);
    ASSERT_TRUE(OpenersDone(viewer));
    ASSERT_EQ(OwnWindows(parent).size(), 1);
    QTimer::singleShot(0, &parent, [&] { parent.close(); });
    // Fails the test rather than hanging it when the loop does not end.
    QTimer::singleShot(5s, &parent, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST_F(DocumentViewerTest, ADocumentThatTheOwnWindowCannotReadIsReported) {
    SomeEditorsStarter editors;
    QtDocumentViewer viewer(editors, dialogs, Programs(Opener(u"exit 2"_s)));
    const QString missing = directory.filePath(u"missing.txt"_s);
    viewer.Show(&parent, missing);
    ASSERT_TRUE(OpenersDone(viewer));
    EXPECT_TRUE(OwnWindows(parent).isEmpty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(
        dialogs.shown[0].text,
        u"Zarventa cannot show \"%1\": the file cannot be read: No such file or directory."_s.arg(
            missing));
    EXPECT_TRUE(dialogs.shown[0].title.isEmpty());
}

TEST(ReadTextDocument, ReadsUtf8AndRefusesFoldersAndHugeFiles) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString text = directory.filePath(u"text.txt"_s);
    WriteFile(text, "caf\xC3\xA9 \xFF end");
    const QString huge = directory.filePath(u"huge.txt"_s);
    WriteFile(huge, QByteArray(static_cast<qsizetype>(kLargestTextDocumentBytes) + 1, 'a'));

    EXPECT_EQ(ReadTextDocument(text).text, u"caf\u00E9 \uFFFD end"_s);
    EXPECT_EQ(ReadTextDocument(directory.path()).error, u"it is a folder, not a file");
    EXPECT_EQ(ReadTextDocument(huge).error,
              u"the file is larger than 8 MiB, too large for a document");
    EXPECT_FALSE(ReadTextDocument(huge).text);
}

}  // namespace
}  // namespace zarventa

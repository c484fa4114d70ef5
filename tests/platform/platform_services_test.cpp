/*
 * Tests the Qt-backed platform services: name-filter conversion, the throttled event yield,
 * message boxes, file dialogs and the program starter. Every dialog test queues a zero-delay timer
 * before calling the blocking Show, Ask, AskAboutUnsavedChanges or Choose, so the timer fires
 * inside the dialog's own modal loop. There it copies the open widget's state into a plain struct
 * and presses a button or key, which ends the loop and lets the call return; the test then checks
 * the struct and the returned answer. The timer must be queued before the call, since nothing
 * after it runs until the dialog closes.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>

#include "platform/qt_file_dialogs.h"
#include "platform/qt_message_dialogs.h"
#include "platform/qt_program_starter.h"
#include "platform/throttled_event_yield.h"

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Each filter is "description|pattern" and becomes Qt's "description (pattern)"; a filter without
// a bar, such as "*.png", passes through unchanged.
TEST(QtNameFilter, WritesTheDescriptionAndPatternAsQtDoes) {
    const std::pair<QString, QString> cases[] = {
        {u"BMP|*.bmp"_s, u"BMP (*.bmp)"_s},
        {u"Bitmap|*.bmp"_s, u"Bitmap (*.bmp)"_s},
        {u"Message|*.txt*"_s, u"Message (*.txt*)"_s},
        {u"*.png"_s, u"*.png"_s},
    };
    for (const auto& [filter, expected] : cases) {
        EXPECT_EQ(QtNameFilter(filter), expected) << filter.toStdString();
    }
}

// Calls to Due() until it says yes, up to `limit`; 0 when it never does.
int CallsUntilDue(ThrottledEventYield& yield, int limit) {
    // Counting starts at 1, so a yield due on its very first call returns 1.
    for (int call = 1; call <= limit; ++call) {
        if (yield.Due()) {
            return call;
        }
    }
    // 0 is free to mean "never" because a due call always returns at least 1.
    return 0;
}

// kCalls is the number of Due() calls between clock reads, so with a zero interval a due answer
// appears only every kCalls calls.
TEST(ThrottledEventYield, HandsEventsOverAtTheFirstYieldAndThenOncePerInterval) {
    constexpr int kCalls = ThrottledEventYield::kCallsPerClockRead;
    ThrottledEventYield everyTime(0ms);
    // A fresh yield is due at once, before any events were handed over.
    EXPECT_EQ(CallsUntilDue(everyTime, 1), 1);
    everyTime.ProcessPending();
    // The clock is read again only after a few calls.
    EXPECT_EQ(CallsUntilDue(everyTime, 10 * kCalls), kCalls);
    // The test expects kCalls again even without ProcessPending in between, so the call count
    // restarts at each clock read.
    EXPECT_EQ(CallsUntilDue(everyTime, 10 * kCalls), kCalls);

    ThrottledEventYield hourly(std::chrono::hours(1));
    EXPECT_EQ(CallsUntilDue(hourly, 1), 1);
    hourly.ProcessPending();
    // Ten times kCalls calls read the clock ten times, yet none finds an hour gone, so the helper
    // gives 0.
    EXPECT_EQ(CallsUntilDue(hourly, 10 * kCalls), 0);
}

TEST(ThrottledEventYield, RunsEveryWaitingEvent) {
    ThrottledEventYield yield(0ms);
    int ran = 0;
    for (int i = 0; i < 3; ++i) {
        // Three zero-delay timers are queued; one ProcessPending must run all three, not just the
        // first.
        QTimer::singleShot(0, qApp, [&] { ++ran; });
    }
    yield.ProcessPending();
    EXPECT_EQ(ran, 3);
}

// A copy of a message box taken while it is open; buttons is how many buttons it has.
struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool modal = false;
    int buttons = 0;
};

// Shows the dialog and reads it while it is open, then presses its OK button.
ShownBox ShowAndRead(const MessageDialogRequest& request) {
    ShownBox shown;
    // The lambda refers to shown by reference, which stays valid because Show blocks until the
    // lambda has clicked OK.
    QTimer::singleShot(0, qApp, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = {box->windowTitle(), box->text(), box->icon(), box->isModal(),
                 static_cast<int>(box->buttons().size())};
        // Clicking OK ends the modal loop, so Show returns and the copy in shown is complete.
        box->button(QMessageBox::Ok)->click();
    });
    QtMessageDialogs dialogs;
    dialogs.Show(nullptr, request);
    return shown;
}

TEST(QtMessageDialogs, ShowsTheApplicationsTitleWhenNoneIsGiven) {
    // The empty title falls back to the application's name, and with the third field false the box
    // has no icon; the next test sets it true and gets the Information icon.
    const ShownBox shown = ShowAndRead({u"Encoding Complete!"_s, {}, false});
    EXPECT_EQ(shown.title, u"Zarventa");
    EXPECT_EQ(shown.text, u"Encoding Complete!");
    EXPECT_EQ(shown.icon, QMessageBox::NoIcon);
    EXPECT_TRUE(shown.modal);
    EXPECT_EQ(shown.buttons, 1);
}

TEST(QtMessageDialogs, ShowsAGivenTitleAndTheInformationIcon) {
    const ShownBox shown = ShowAndRead({u"<b>Two  spaces.</b>"_s, u"About"_s, true});
    EXPECT_EQ(shown.title, u"About");
    EXPECT_EQ(shown.text, u"<b>Two  spaces.</b>");
    EXPECT_EQ(shown.icon, QMessageBox::Information);
}

// A question answers what its pressed button says; closing it, with Escape, says No,
// and so does Return, since No is the default.
TEST(QtMessageDialogs, AsksWithYesAndNoWhereNoIsTheDefault) {
    enum class Press { kYes, kNo, kEscape, kReturn };
    const std::pair<Press, bool> cases[] = {
        {Press::kYes, true}, {Press::kNo, false}, {Press::kEscape, false}, {Press::kReturn, false}};
    for (const auto& [press, expected] : cases) {
        ShownBox shown;
        // The structured binding is copied into the lambda by an init-capture, so each case's
        // timer keeps its own press.
        QTimer::singleShot(0, qApp, [&, press = press] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = {box->windowTitle(), box->text(), box->icon(), box->isModal(),
                     static_cast<int>(box->buttons().size())};
            switch (press) {
                case Press::kYes:
                    box->button(QMessageBox::Yes)->click();
                    break;
                case Press::kNo:
                    box->button(QMessageBox::No)->click();
                    break;
                case Press::kEscape:
                    QTest::keyClick(box, Qt::Key_Escape);
                    break;
                case Press::kReturn:
                    QTest::keyClick(box, Qt::Key_Return);
                    break;
            }
        });
        QtMessageDialogs dialogs;
        // Ask blocks until the timer's click or key ends the box; the answer must match expected
        // for every press.
        EXPECT_EQ(dialogs.Ask(nullptr, {u"Replace it?"_s, {}, false}), expected);
        EXPECT_EQ(shown.title, u"Zarventa");
        EXPECT_EQ(shown.text, u"Replace it?");
        EXPECT_EQ(shown.icon, QMessageBox::Question);
        EXPECT_TRUE(shown.modal);
        // A question has exactly two buttons, Yes and No.
        EXPECT_EQ(shown.buttons, 2);
    }
}

// With Save offered, Return answers Save and Escape answers Cancel; without it, Return answers
// Cancel, so the default moves to Cancel.
TEST(QtMessageDialogs, AsksAboutUnsavedChangesWithSaveDiscardAndCancel) {
    enum class Press { kSave, kDiscard, kCancel, kEscape, kReturn };
    const struct {
        Press press;
        bool saveOffered;
        UnsavedChangesAnswer expected;
    } cases[] = {
        {Press::kSave, true, UnsavedChangesAnswer::kSave},
        {Press::kDiscard, true, UnsavedChangesAnswer::kDiscard},
        {Press::kCancel, true, UnsavedChangesAnswer::kCancel},
        {Press::kEscape, true, UnsavedChangesAnswer::kCancel},
        {Press::kReturn, true, UnsavedChangesAnswer::kSave},
        {Press::kDiscard, false, UnsavedChangesAnswer::kDiscard},
        {Press::kReturn, false, UnsavedChangesAnswer::kCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.press));
        ShownBox shown;
        // Starting from AutoText means the PlainText check below passes only if the box itself set
        // plain text, so the bold tags and double space show literally.
        Qt::TextFormat format = Qt::AutoText;
        bool hasSave = false;
        QTimer::singleShot(0, qApp, [&, press = c.press] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = {box->windowTitle(), box->text(), box->icon(), box->isModal(),
                     static_cast<int>(box->buttons().size())};
            format = box->textFormat();
            // button() gives null for a button the box lacks, so hasSave records whether Save was
            // offered at all.
            hasSave = box->button(QMessageBox::Save) != nullptr;
            switch (press) {
                case Press::kSave:
                    box->button(QMessageBox::Save)->click();
                    break;
                case Press::kDiscard:
                    box->button(QMessageBox::Discard)->click();
                    break;
                case Press::kCancel:
                    box->button(QMessageBox::Cancel)->click();
                    break;
                case Press::kEscape:
                    QTest::keyClick(box, Qt::Key_Escape);
                    break;
                case Press::kReturn:
                    QTest::keyClick(box, Qt::Key_Return);
                    break;
            }
        });
        QtMessageDialogs dialogs;
        const QString text = u"<b>Unsaved</b> changes.  Save them?"_s;
        EXPECT_EQ(dialogs.AskAboutUnsavedChanges(nullptr, {text, c.saveOffered}), c.expected);
        EXPECT_EQ(shown.title, u"Zarventa");
        EXPECT_EQ(shown.text, text);
        EXPECT_EQ(format, Qt::PlainText);
        EXPECT_TRUE(shown.modal);
        EXPECT_EQ(hasSave, c.saveOffered);
        // Save, Discard and Cancel make three buttons; without Save there are two.
        EXPECT_EQ(shown.buttons, c.saveOffered ? 3 : 2);
    }
}

// A copy of a file dialog taken while it is open; confirmsOverwrite is the negation of the
// DontConfirmOverwrite option.
struct ShownFileDialog {
    QString title;
    QStringList nameFilters;
    QString selectedNameFilter;
    QString directory;
    QStringList selectedFiles;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    bool confirmsOverwrite = false;
    bool modal = false;
};

// Sets each request field in turn; moreFilters and fileName default to empty, as most cases need.
FileDialogRequest Request(FileDialogRequest::Kind kind, const QString& title, const QString& filter,
                          const QString& directory, const QStringList& moreFilters = {},
                          const QString& fileName = {}) {
    FileDialogRequest request;
    request.kind = kind;
    request.title = title;
    request.filter = filter;
    request.moreFilters = moreFilters;
    request.initialDirectory = directory;
    request.fileName = fileName;
    return request;
}

// Shows the dialog and reads it while it is open, then cancels it.
ShownFileDialog ChooseAndRead(const FileDialogRequest& request, QString& chosen) {
    ShownFileDialog shown;
    QTimer::singleShot(0, qApp, [&] {
        // The file dialog is found among the top-level widgets as the visible QFileDialog, not
        // through the active modal widget.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (dialog == nullptr || !dialog->isVisible()) {
                continue;
            }
            shown = {dialog->windowTitle(),
                     dialog->nameFilters(),
                     dialog->selectedNameFilter(),
                     QDir(dialog->directory()).absolutePath(),
                     dialog->selectedFiles(),
                     dialog->acceptMode(),
                     !dialog->testOption(QFileDialog::DontConfirmOverwrite),
                     dialog->isModal()};
            // Rejecting cancels the dialog, so Choose returns an empty path.
            dialog->reject();
        }
    });
    QtFileDialogs dialogs;
    chosen = dialogs.Choose(nullptr, request);
    return shown;
}

TEST(QtFileDialogs, ShowsTheFiltersInQtsFormTheFirstSelectedAndGivesNothingWhenCancelled) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString start = QDir(directory.path()).absolutePath();
    // A non-empty starting value proves that Choose itself cleared chosen on cancel.
    QString chosen = u"not asked"_s;
    const ShownFileDialog open =
        ChooseAndRead(Request(FileDialogRequest::Kind::kOpen, u"Open Picture"_s, u"BMP|*.bmp"_s,
                              start, {u"Pictures (*.png *.jpg)"_s}),
                      chosen);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(open.title, u"Open Picture");
    // Only the first filter is converted; the extra filter is already in Qt's form and is listed
    // unchanged after it, with the first one selected.
    EXPECT_EQ(open.nameFilters, (QStringList{u"BMP (*.bmp)"_s, u"Pictures (*.png *.jpg)"_s}));
    EXPECT_EQ(open.selectedNameFilter, u"BMP (*.bmp)");
    EXPECT_EQ(open.directory, start);
    EXPECT_EQ(open.acceptMode, QFileDialog::AcceptOpen);
    EXPECT_TRUE(open.modal);

    chosen = u"not asked"_s;
    const ShownFileDialog save =
        ChooseAndRead(Request(FileDialogRequest::Kind::kSave, u"Save Bitmap"_s, u"Bitmap|*.bmp"_s,
                              start, {}, u"photo.bmp"_s),
                      chosen);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(save.title, u"Save Bitmap");
    EXPECT_EQ(save.nameFilters, QStringList{u"Bitmap (*.bmp)"_s});
    EXPECT_EQ(save.acceptMode, QFileDialog::AcceptSave);
    EXPECT_TRUE(save.confirmsOverwrite);
    EXPECT_EQ(save.directory, start);
    // The given file name is pre-selected inside the starting directory.
    EXPECT_EQ(save.selectedFiles, QStringList{start + u"/photo.bmp"_s});

    // The pattern "*.txt*" keeps its trailing star through the conversion.
    const ShownFileDialog message = ChooseAndRead(
        Request(FileDialogRequest::Kind::kOpen, u"Open Message"_s, u"Message|*.txt*"_s, start),
        chosen);
    EXPECT_EQ(message.nameFilters, QStringList{u"Message (*.txt*)"_s});
}

TEST(QtProgramStarter, StartsAProgramWithItsArgumentsAndTellsWhenItCannot) {
    QtProgramStarter starter;
    // "true" is looked up on PATH; the argument holding a semicolon is passed along as it is.
    EXPECT_TRUE(starter.Start(u"true"_s, {u"an argument; with a shell character"_s}));
    // A program that cannot be started makes Start return false rather than failing silently.
    EXPECT_FALSE(starter.Start(u"/nonexistent/program"_s, {}));
}

}  // namespace
}  // namespace zarventa

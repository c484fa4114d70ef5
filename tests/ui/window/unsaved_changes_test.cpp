// The question before unsaved changes of the picture are thrown away (Open, a dropped
// picture, Exit, closing the window), Revert in the picture window, and saving as PNG
// or refusing a lossy name from the window.

#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "codec/testing/noisy_carrier.h"
#include "commands/dialog_texts.h"
#include "files/picture_file.h"
#include "tests/support/carrier_matchers.h"
#include "tests/support/test_files.h"
#include "tests/ui/window_fixture.h"
#include "ui/picture/picture_window.h"
#include "ui/window/file_commands.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;
using Answer = UnsavedChangesAnswer;

// Text of the dialog an Encode shows when it ends. Tests compare DialogTexts() against a vector
// holding only this text, so any extra dialog shown during a run fails the check.
const QString kEncodingComplete = QStringOf(texts::kEncodingComplete);

// The four ways the user can leave the current picture. Act performs each one and WentOn judges
// whether it took effect.
enum class Place { kOpen, kDrop, kExit, kClose };

// Fixture with two bitmaps in a temporary directory: a 40 by 30 carrier that is opened and
// encoded, and a 7 by 5 picture. WentOn relies on that picture's width of 7 to tell that it
// replaced the carrier.
class UnsavedChangesTest : public WindowTest {
  protected:
    // The base setup runs first. The directory check is an ASSERT, so a temporary directory that
    // could not be made stops the test before any file is written to it.
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(directory.isValid());
        carrierPath = directory.filePath(u"carrier.bmp"_s);
        otherPath = directory.filePath(u"other.bmp"_s);
        // The two files get different sizes and different third arguments to NoisyCarrier, so the
        // carrier and the other picture never match.
        WriteFile(carrierPath, BitmapBytes(NoisyCarrier(40, 30, 1)));
        WriteFile(otherPath, BitmapBytes(NoisyCarrier(7, 5, 2)));
    }

    // Opens the carrier and hides a message in it, which leaves changes unsaved.
    void OpenAndEncode() {
        // The fake file dialog returns the answers queued here, so Open's dialog chooses the
        // carrier.
        platform.fileDialogs.answers.push_back(carrierPath);
        Action("mnuOpen")->trigger();
        ASSERT_EQ(window->Files().PicturePath(), carrierPath);
        // The message set here is what the Encode hides. Afterwards exactly one dialog, the
        // completion text, may have been shown, and the picture must count as changed.
        window->Host().ReplaceMessage(u"Unsaved work");
        Action("mnuEncode")->trigger();
        ASSERT_EQ(DialogTexts(), std::vector{kEncodingComplete});
        ASSERT_TRUE(window->Picture().HasChanges());
        // The records are emptied so that later checks count only what follows. For example, the
        // question test expects one unsaved question and zero or one file dialog.
        platform.messageDialogs.shown.clear();
        platform.fileDialogs.asked.clear();
    }

    // Mirrors a real drag: a drag-enter event and then the drop, both carrying the other file's
    // URL with a copy action at the window's centre.
    void Drop(const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at = window->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
    }

    // Does what the user does at `place`; an Open's dialog chooses the other picture.
    void Act(Place place) {
        // Each case acts through the same path the user takes: the menu action, a dropped file, or
        // the window's close().
        switch (place) {
            case Place::kOpen:
                // The answer is queued before the trigger. If the question lets Open go on, its
                // dialog picks the 7-pixel-wide picture that WentOn looks for.
                platform.fileDialogs.answers.push_back(otherPath);
                Action("mnuOpen")->trigger();
                break;
            case Place::kDrop:
                Drop(otherPath);
                break;
            case Place::kExit:
                Action("mnuExit")->trigger();
                break;
            case Place::kClose:
                // close() goes through the window's close handling, which is where the unsaved
                // question for closing is asked.
                window->close();
                break;
        }
    }

    // Whether the user's act went on: the other picture is open, or the window closed.
    bool WentOn(Place place) const {
        // Exit and closing count as done when the window is hidden. Open and Drop count as done
        // when the carrier is 7 pixels wide, because the opened carrier was 40.
        if (place == Place::kExit || place == Place::kClose) {
            return !window->isVisible();
        }
        return window->Picture().Carrier().Width() == 7;
    }

    QTemporaryDir directory;
    QString carrierPath;
    QString otherPath;
};

// One row of the question test. name serves both PrintTo and the test-name generator.
struct QuestionCase {
    const char* name;
    Place place;
    Answer answer;
};

// Lets googletest print a failing case by its name instead of as raw bytes.
void PrintTo(const QuestionCase& c, std::ostream* out) {
    *out << c.name;
}

class UnsavedChangesQuestion : public UnsavedChangesTest,
                               public ::testing::WithParamInterface<QuestionCase> {};

// Each case encodes, queues one answer to the unsaved question, acts, and then checks the
// question, whether the act went on, the file on disk and the picture state.
TEST_P(UnsavedChangesQuestion, SaveSavesAndGoesOnDiscardGoesOnCancelChangesNothing) {
    const QuestionCase& c = GetParam();
    OpenAndEncode();
    // The encoded pixels and the file's bytes before the act are kept, so Save can be checked by
    // reloading the file and Discard and Cancel by comparing bytes.
    const CarrierImage encoded = window->Picture().Carrier();
    const QByteArray before = Contents(carrierPath);
    // The fake message dialog gives this queued answer to the unsaved-changes question.
    platform.messageDialogs.unsavedAnswers.push_back(c.answer);

    Act(c.place);

    // Every place asks exactly once, whatever the answer.
    ASSERT_EQ(platform.messageDialogs.unsavedAsked.size(), 1u);
    const UnsavedChangesRequest& asked = platform.messageDialogs.unsavedAsked[0];
    EXPECT_EQ(asked.text,
              u"The picture has changes that have not been saved.  Do you want to save them?"_s);
    EXPECT_TRUE(asked.saveOffered);
    // Save and Discard let the act go on and Cancel stops it, so WentOn must match answer !=
    // kCancel.
    EXPECT_EQ(WentOn(c.place), c.answer != Answer::kCancel);
    // Open asks before its dialog, and shows it only when it goes on.
    if (c.place == Place::kOpen) {
        // With Save, Open's one file dialog is its own. The save itself goes to the opened file
        // without a dialog, so the count is 1 for Save and Discard and 0 for Cancel.
        EXPECT_EQ(platform.fileDialogs.asked.size(), c.answer == Answer::kCancel ? 0u : 1u);
    } else {
        EXPECT_TRUE(platform.fileDialogs.asked.empty());
    }
    // Save writes over carrierPath, the file that was opened, so reloading it must give the
    // encoded pixels.
    if (c.answer == Answer::kSave) {
        // Saved over the opened file, without a dialog.
        const FileResult<LoadedPicture> saved = LoadPicture(carrierPath);
        ASSERT_TRUE(saved);
        EXPECT_TRUE(SamePixels(saved.value->carrier, encoded));
    } else {
        // Discard and Cancel must leave the file's bytes exactly as they were before the act.
        EXPECT_EQ(Contents(carrierPath), before);
    }
    if (c.answer == Answer::kCancel) {
        // Cancel keeps the encoded picture, its changed state and the message box text.
        EXPECT_TRUE(SamePixels(window->Picture().Carrier(), encoded));
        EXPECT_TRUE(window->Picture().HasChanges());
        EXPECT_EQ(window->Host().Message(), u"Unsaved work");
    }
    // No other dialog, such as a save error, may appear in any case.
    EXPECT_TRUE(platform.messageDialogs.shown.empty());
}

// Twelve cases: each Place crossed with each Answer. The lambda turns QuestionCase::name into the
// test's name.
INSTANTIATE_TEST_SUITE_P(
    EveryPlaceAndAnswer, UnsavedChangesQuestion,
    ::testing::Values(QuestionCase{"OpenSave", Place::kOpen, Answer::kSave},
                      QuestionCase{"OpenDiscard", Place::kOpen, Answer::kDiscard},
                      QuestionCase{"OpenCancel", Place::kOpen, Answer::kCancel},
                      QuestionCase{"DropSave", Place::kDrop, Answer::kSave},
                      QuestionCase{"DropDiscard", Place::kDrop, Answer::kDiscard},
                      QuestionCase{"DropCancel", Place::kDrop, Answer::kCancel},
                      QuestionCase{"ExitSave", Place::kExit, Answer::kSave},
                      QuestionCase{"ExitDiscard", Place::kExit, Answer::kDiscard},
                      QuestionCase{"ExitCancel", Place::kExit, Answer::kCancel},
                      QuestionCase{"CloseSave", Place::kClose, Answer::kSave},
                      QuestionCase{"CloseDiscard", Place::kClose, Answer::kDiscard},
                      QuestionCase{"CloseCancel", Place::kClose, Answer::kCancel}),
    [](const ::testing::TestParamInfo<QuestionCase>& param) { return param.param.name; });

// For each place, no question is asked when nothing is unsaved.
class NothingUnsaved : public UnsavedChangesTest, public ::testing::WithParamInterface<Place> {};

TEST_P(NothingUnsaved, AsksNothing) {
    // At start, after an Open, after a Decode, and after an Encode that was saved.
    Act(Place::kOpen);
    // A Decode on a picture that was only opened must not mark it changed. Its dialogs are cleared
    // because OpenAndEncode asserts that only the encoding dialog was shown.
    Action("mnuDecode")->trigger();
    platform.messageDialogs.shown.clear();
    OpenAndEncode();
    // Save writes to the opened carrier without a dialog and clears the changed state, so the act
    // below finds nothing to ask about.
    Action("mnuSave")->trigger();
    ASSERT_FALSE(window->Picture().HasChanges());
    Act(GetParam());
    EXPECT_TRUE(platform.messageDialogs.unsavedAsked.empty());
    EXPECT_TRUE(WentOn(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, NothingUnsaved,
                         ::testing::Values(Place::kOpen, Place::kDrop, Place::kExit,
                                           Place::kClose));

// On the blank picture, which has no file, a Save chosen in the question needs a file dialog. Both
// a cancelled dialog and a failed write must stop Exit and closing.
TEST_F(UnsavedChangesTest, ASaveThatIsCancelledOrFailsGoesNoFurther) {
    // The blank picture has no file: Save asks for a name.
    window->Host().ReplaceMessage(u"On the blank picture");
    Action("mnuEncode")->trigger();
    ASSERT_TRUE(window->Picture().HasChanges());
    // One Save answer for each of the two questions asked below.
    platform.messageDialogs.unsavedAnswers = {Answer::kSave, Answer::kSave};
    // No file-dialog answer is queued, so the fake save dialog returns nothing and counts as
    // cancelled.
    Action("mnuExit")->trigger();  // and the save dialog is cancelled
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(platform.fileDialogs.asked.size(), 1u);

    // A folder that does not exist makes the write fail after the name is chosen.
    platform.fileDialogs.answers.push_back(directory.filePath(u"no/such/folder/x.bmp"_s));
    window->close();  // the save fails
    EXPECT_TRUE(window->isVisible());
    // shown[0] is left from the Encode, so the save error is the second entry.
    ASSERT_EQ(platform.messageDialogs.shown.size(), 2u);
    EXPECT_TRUE(
        platform.messageDialogs.shown[1].text.startsWith(u"Zarventa cannot save the picture as"_s));
    EXPECT_TRUE(window->Picture().HasChanges());
}

// Where closing during a run came, and the event loop's exit code when the program quit.
struct CloseDuringRun {
    int closedAt = 0;
    int exitCode = -1;
};

// The picture's state before the run. Only kChangesUnsaved leads to a question when the window is
// closed mid-run.
enum class BeforeRun { kNothingChanged, kChangesSaved, kChangesUnsaved };

class ClosingDuringARun : public UnsavedChangesTest,
                          public ::testing::WithParamInterface<std::pair<BeforeRun, Place>> {
  protected:
    // kChangesSaved encodes and then saves. The message is set afterwards, long enough that the
    // run is still going at its fifth yield.
    void Prepare(BeforeRun before) {
        if (before != BeforeRun::kNothingChanged) {
            OpenAndEncode();
        }
        if (before == BeforeRun::kChangesSaved) {
            Action("mnuSave")->trigger();
            ASSERT_FALSE(window->Picture().HasChanges());
        }
        window->Host().ReplaceMessage(u"a message long enough to be ended halfway");
    }

    // Chooses Exit or closes the window at the fifth yield of an Encode, and runs the
    // event loop until the run has ended or, when expected, the program has quit.
    CloseDuringRun EncodeAndClose(Place place, bool expectQuit) {
        CloseDuringRun outcome;
        // Resets the yield count so that it counts only this run.
        platform.eventYield.processed = 0;
        // The fake yield calls this with its yield number before handling events. At the fifth
        // yield the user's act is performed inside the running Encode.
        platform.eventYield.beforeEvents = [&](int yield) {
            if (yield == 5) {
                outcome.closedAt = yield;
                Act(place);
            }
        };
        // Queued, so that the Encode starts inside the event loop entered below. A quit caused by
        // closing then ends exec() with an exit code.
        QMetaObject::invokeMethod(Action("mnuEncode"), &QAction::trigger, Qt::QueuedConnection);
        if (expectQuit) {
            // exec() returns only once the program quits. processEvents() delivers the queued
            // trigger, and the whole Encode runs within it.
            outcome.exitCode = QApplication::exec();
        } else {
            QApplication::processEvents();
        }
        // The hook captures outcome, a local of this function, by reference, so it must be cleared
        // before returning.
        platform.eventYield.beforeEvents = nullptr;
        return outcome;
    }
};

// Closing mid-run ends the run at once when nothing was unsaved before it. Otherwise the user is
// asked about the earlier changes.
TEST_P(ClosingDuringARun, EndsAtOnceUnlessChangesWereUnsavedBeforeTheRun) {
    const auto [before, place] = GetParam();
    Prepare(before);
    const QByteArray saved = Contents(carrierPath);

    // With nothing unsaved before the run, the program quits with code 0 and the yield count stays
    // at 5, so no further symbol is encoded. No question, no dialog and no write happen.
    if (before != BeforeRun::kChangesUnsaved) {
        const CloseDuringRun outcome = EncodeAndClose(place, true);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.closedAt, 5);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(platform.eventYield.processed, 5) << "no symbol after closing";
        EXPECT_TRUE(platform.messageDialogs.unsavedAsked.empty());
        EXPECT_TRUE(platform.messageDialogs.shown.empty());
        EXPECT_EQ(Contents(carrierPath), saved);
        return;
    }
    // The changes made before the run are asked about: Cancel lets the run finish,
    // Discard ends it at once.
    for (const Answer answer : {Answer::kCancel, Answer::kDiscard}) {
        SCOPED_TRACE(static_cast<int>(answer));
        // Each pass queues its own answer and empties the records, so the size checks below count
        // only this pass.
        platform.messageDialogs.unsavedAnswers = {answer};
        platform.messageDialogs.unsavedAsked.clear();
        platform.messageDialogs.shown.clear();
        // Only Discard is expected to quit, so only then is exec() entered. With Cancel, exec()
        // would not return.
        const CloseDuringRun outcome = EncodeAndClose(place, answer == Answer::kDiscard);
        EXPECT_EQ(outcome.closedAt, 5);
        ASSERT_EQ(platform.messageDialogs.unsavedAsked.size(), 1u);
        // During a run the question does not offer Save.
        EXPECT_FALSE(platform.messageDialogs.unsavedAsked[0].saveOffered);
        EXPECT_TRUE(platform.fileDialogs.asked.empty());
        if (answer == Answer::kCancel) {
            EXPECT_TRUE(window->isVisible());
            // After Cancel the run finishes normally and shows only its completion dialog.
            EXPECT_EQ(DialogTexts(), std::vector{kEncodingComplete});
        } else {
            EXPECT_EQ(outcome.exitCode, 0);
            EXPECT_FALSE(window->isVisible());
            EXPECT_EQ(platform.eventYield.processed, 5) << "no symbol after Discard";
            EXPECT_TRUE(platform.messageDialogs.shown.empty());
        }
        // In both passes the file on disk keeps the bytes it had before the run.
        EXPECT_EQ(Contents(carrierPath), saved);
    }
}

// Builds the name from the enum's value as an index into kBefore, so kBefore must follow
// BeforeRun's order. For example, {kChangesSaved, kClose} gives "ChangesSavedClose".
std::string ClosingCaseName(const ::testing::TestParamInfo<std::pair<BeforeRun, Place>>& info) {
    static constexpr std::array kBefore{"NothingChanged", "ChangesSaved", "ChangesUnsaved"};
    return std::string(kBefore[static_cast<std::size_t>(info.param.first)]) +
           (info.param.second == Place::kExit ? "Exit" : "Close");
}

// Each BeforeRun state, each with Exit and with closing the window.
INSTANTIATE_TEST_SUITE_P(EveryStateAndWay, ClosingDuringARun,
                         ::testing::Values(std::pair{BeforeRun::kNothingChanged, Place::kExit},
                                           std::pair{BeforeRun::kNothingChanged, Place::kClose},
                                           std::pair{BeforeRun::kChangesSaved, Place::kExit},
                                           std::pair{BeforeRun::kChangesSaved, Place::kClose},
                                           std::pair{BeforeRun::kChangesUnsaved, Place::kExit},
                                           std::pair{BeforeRun::kChangesUnsaved, Place::kClose}),
                         ClosingCaseName);

// Revert in the picture window gives back every colour as opened or last saved.
TEST_F(UnsavedChangesTest, RevertRestoresThePictureAfterACompleteOrACancelledEncode) {
    // The first pass runs the Encode to completion. The second cancels it at the sixth yield. Each
    // pass reopens the carrier, which needs no question because the first pass left nothing
    // unsaved.
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled);
        platform.fileDialogs.answers.push_back(carrierPath);
        Action("mnuOpen")->trigger();
        const CarrierImage opened = window->Picture().Carrier();
        window->Host().ReplaceMessage(u"to be taken back again");
        platform.eventYield.processed = 0;
        platform.eventYield.beforeEvents = [&](int yield) {
            // mnuCancel is triggered from within the running Encode, at a hand-over of events,
            // just as a user's click would arrive.
            if (cancelled && yield == 6) {
                Action("mnuCancel")->trigger();
            }
        };
        Action("mnuEncode")->trigger();
        // The Encode ran entirely within trigger(), so the hook can be cleared before the captured
        // flag leaves scope.
        platform.eventYield.beforeEvents = nullptr;
        ASSERT_TRUE(window->Picture().HasChanges());

        // The Revert button is found by its object name inside the PictureWindow child that the
        // menu action opens.
        Action("mnuShowPicture")->trigger();
        auto* pictureWindow = window->findChild<PictureWindow*>();
        ASSERT_NE(pictureWindow, nullptr);
        auto* revert = pictureWindow->findChild<QPushButton*>(u"revert"_s);
        ASSERT_NE(revert, nullptr);
        EXPECT_EQ(revert->accessibleName(), u"Revert"_s);
        ASSERT_TRUE(revert->isEnabled());
        revert->click();

        // Revert gives back the opened pixels and clears the changed state. The button is then
        // disabled, since there is nothing left to revert.
        EXPECT_TRUE(SamePixels(window->Picture().Carrier(), opened));
        EXPECT_FALSE(window->Picture().HasChanges());
        EXPECT_FALSE(revert->isEnabled());
        // Nothing is left to ask about.
        Act(Place::kDrop);
        EXPECT_TRUE(platform.messageDialogs.unsavedAsked.empty());
    }
}

// A revert request during a run is ignored: the run ends normally and its changes stay.
TEST_F(UnsavedChangesTest, RevertIsRefusedWhileARunGoesOn) {
    window->Host().ReplaceMessage(u"hidden while Revert is pressed");
    Action("mnuShowPicture")->trigger();
    auto* revert = window->findChild<PictureWindow*>()->findChild<QPushButton*>(u"revert"_s);
    ASSERT_NE(revert, nullptr);
    CarrierImage atRevert;
    // At the fourth yield the carrier is recorded and revertRequested is emitted directly, the
    // signal the button would send.
    platform.eventYield.beforeEvents = [&](int yield) {
        if (yield == 4) {
            atRevert = window->Picture().Carrier();
            emit window->findChild<PictureWindow*>()->revertRequested();
        }
    };
    Action("mnuEncode")->trigger();
    // Only the completion dialog was shown, so the request neither ended the run nor raised a
    // dialog.
    ASSERT_EQ(DialogTexts(), std::vector{kEncodingComplete});
    // A non-zero width shows the hook really ran during the Encode.
    EXPECT_GT(atRevert.Width(), 0);
    EXPECT_TRUE(window->Picture().HasChanges());
}

// From the window, the name decides the format: .png is a PNG with the very pixels of
// the bitmap, a lossy name is refused with nothing written.
TEST_F(UnsavedChangesTest, SaveAsPngKeepsThePixelsAndALossyNameIsRefused) {
    // PNG is saved first and the bitmap second. The window's picture path then follows the last
    // save, the bitmap.
    OpenAndEncode();
    const QString png = directory.filePath(u"shared.PNG"_s);
    const QString bitmap = directory.filePath(u"shared.bmp"_s);
    for (const QString& path : {png, bitmap}) {
        platform.fileDialogs.answers.push_back(path);
        Action("mnuSaveAs")->trigger();
    }
    // Every PNG file starts with this signature, so the .PNG name, in capitals, produced a real
    // PNG.
    EXPECT_TRUE(Contents(png).startsWith("\x89PNG"));
    const FileResult<LoadedPicture> fromPng = LoadPicture(png);
    ASSERT_TRUE(fromPng);
    EXPECT_TRUE(SamePixels(fromPng.value->carrier, LoadPicture(bitmap).value->carrier));
    EXPECT_EQ(window->Files().PicturePath(), bitmap);

    // Reopened, the PNG gives the message back with the same keyword.
    platform.fileDialogs.answers.push_back(png);
    Action("mnuOpen")->trigger();
    Action("mnuDecode")->trigger();
    EXPECT_EQ(window->Host().Message(), u"Unsaved work");

    // JPEG, WebP, GIF and TIFF names, including the upper-case JPEG spelling, are each refused
    // with one dialog and no file written.
    for (const char* name : {"holiday.jpg", "holiday.JPEG", "x.webp", "x.gif", "x.tif", "x.tiff"}) {
        SCOPED_TRACE(name);
        platform.messageDialogs.shown.clear();
        const QString path = directory.filePath(QString::fromLatin1(name));
        platform.fileDialogs.answers.push_back(path);
        Action("mnuSaveAs")->trigger();
        EXPECT_FALSE(QFile::exists(path));
        ASSERT_EQ(platform.messageDialogs.shown.size(), 1u);
        const QString& text = platform.messageDialogs.shown[0].text;
        EXPECT_TRUE(text.startsWith(u"Zarventa cannot save the picture as"_s))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(u"choose a name ending in .png or .bmp."_s))
            << text.toStdString();
    }
    EXPECT_TRUE(window->Files().PicturePath().isEmpty());
}

}  // namespace
}  // namespace zarventa::test_support

// Changes of the message that the user did not type are one step each for Ctrl+Z.

#include <QTemporaryDir>
#include <QTextDocument>
#include <functional>

#include "commands/dialog_texts.h"
#include "tests/support/test_files.h"
#include "tests/ui/window_fixture.h"
#include "ui/message/message_box_text.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

class UndoTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(directory.isValid());
    }

    void Undo() {
        messageBox->setFocus();
        QTest::keyClick(messageBox, Qt::Key_Z, Qt::ControlModifier);
    }

    void Redo() {
        messageBox->setFocus();
        QTest::keyClick(messageBox, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }

    // The box, the window's own copy of the message and the counter agree on `message`.
    void ExpectMessage(const std::u16string& message) {
        EXPECT_EQ(window->Host().Message(), message);
        EXPECT_EQ(MessageFromDocument(*messageBox->document()), message);
        EXPECT_EQ(lengthCounter->text(), QString::number(message.size()));
    }

    // `change` replaces the message; one Ctrl+Z brings back what was there, and redoing
    // it the change.
    void ExpectUndoneInOneStep(const std::function<void()>& change) {
        const std::u16string before = window->Host().Message();
        change();
        const std::u16string after = window->Host().Message();
        ASSERT_NE(after, before);
        ExpectMessage(after);
        Undo();
        ExpectMessage(before);
        Redo();
        ExpectMessage(after);
        Undo();
        ExpectMessage(before);
    }

    QString Place(const QString& name, const QByteArray& bytes) {
        QString path = directory.filePath(name);
        WriteFile(path, bytes);
        return path;
    }

    void Choose(const char* item, const QString& answer) {
        platform.fileDialogs.answers.push_back(answer);
        Action(item)->trigger();
    }

    // Hides `message` in the picture, then types `typed` instead.
    void HideThenType(const QString& message, const QString& typed) {
        TypeMessage(message);
        Action("mnuEncode")->trigger();
        ASSERT_EQ(DialogTexts(), std::vector{QStringOf(texts::kEncodingComplete)});
        messageBox->selectAll();
        QTest::keyClicks(messageBox, typed);
        platform.messageDialogs.shown.clear();
    }

    QTemporaryDir directory;
};

TEST_F(UndoTest, EmptyingTheMessageByDoubleClick) {
    TypeMessage(u"typed by hand\nover two lines"_s);
    ExpectUndoneInOneStep([&] { DoubleClickMessageLabel(); });
}

TEST_F(UndoTest, OpeningAPicture) {
    const QString picture = Place(u"small.bmp"_s, BitmapBytes(CarrierImage(20, 15)));
    TypeMessage(u"a message to keep"_s);
    ExpectUndoneInOneStep([&] { Choose("mnuOpen", picture); });
    EXPECT_EQ(pixelCounter->text(), u"300");  // the picture stays
}

TEST_F(UndoTest, LoadingAMessage) {
    const QString file = Place(u"loaded.txt"_s, "from a file\nwith two lines");
    TypeMessage(u"typed"_s);
    ExpectUndoneInOneStep([&] { Choose("mnuMessage", file); });
}

TEST_F(UndoTest, ADecodeThatFillsTheBox) {
    HideThenType(u"hidden words"_s, u"typed since"_s);
    ExpectUndoneInOneStep([&] {
        Action("mnuDecode")->trigger();
        EXPECT_EQ(DialogTexts(), std::vector{QStringOf(texts::kDecodingComplete)});
    });
}

TEST_F(UndoTest, ACancelledDecode) {
    HideThenType(u"hidden words"_s, u"typed since"_s);
    platform.eventYield.processed = 0;
    platform.eventYield.beforeEvents = [&](int yield) {
        if (yield == 5) {
            Action("mnuCancel")->trigger();
        }
    };
    ExpectUndoneInOneStep([&] {
        Action("mnuDecode")->trigger();
        EXPECT_EQ(DialogTexts(), std::vector{QStringOf(texts::kDecodingCancelled)});
        EXPECT_EQ(window->Host().Message(), u"hidde");
    });
}

TEST_F(UndoTest, EachChangeIsAStepOfItsOwnAfterTheTyping) {
    const QString file = Place(u"loaded.txt"_s, "loaded");
    TypeMessage(u"first"_s);
    DoubleClickMessageLabel();
    TypeMessage(u"second"_s);
    Choose("mnuMessage", file);
    ExpectMessage(u"loaded");
    Undo();
    ExpectMessage(u"second");
    Undo();
    ExpectMessage(u"");
    Undo();
    ExpectMessage(u"first");
}

// An Encode ends with the message it started with: the history stays as the user left
// it, and what the run showed on its way is no step.
TEST_F(UndoTest, AnEncodeLeavesNoStep) {
    TypeMessage(u"abc def"_s);
    const int steps = messageBox->document()->availableUndoSteps();
    ASSERT_GT(steps, 0);
    Action("mnuEncode")->trigger();
    ASSERT_EQ(DialogTexts(), std::vector{QStringOf(texts::kEncodingComplete)});
    EXPECT_EQ(messageBox->document()->availableUndoSteps(), steps);
    EXPECT_FALSE(messageBox->document()->isRedoAvailable());
    // The run's document is gone again; the user's one keeps the box's font.
    EXPECT_EQ(messageBox->document()->defaultFont(), messageBox->font());
    ExpectMessage(u"abc def");
    for (int i = 0; i < steps; ++i) {
        Undo();
    }
    ExpectMessage(u"");
}

TEST_F(UndoTest, ARefusedCommandLeavesNoStep) {
    TypeMessage(u"kept"_s);
    const int steps = messageBox->document()->availableUndoSteps();
    SetKeyword(u"Tam"_s);
    Action("mnuDecode")->trigger();
    Action("mnuEncode")->trigger();
    EXPECT_EQ(DialogTexts(),
              (std::vector{QStringOf(texts::kKeyBadLength), QStringOf(texts::kKeyBadLength)}));
    EXPECT_EQ(messageBox->document()->availableUndoSteps(), steps);
    ExpectMessage(u"kept");
}

// A Decode that finds no message leaves the box as it was: nothing to undo.
TEST_F(UndoTest, ADecodeThatFindsNothingLeavesNoStep) {
    TypeMessage(u"my own words"_s);
    const int steps = messageBox->document()->availableUndoSteps();
    Action("mnuDecode")->trigger();
    EXPECT_EQ(DialogTexts(), std::vector{QStringOf(texts::kNoHiddenMessage)});
    EXPECT_EQ(messageBox->document()->availableUndoSteps(), steps);
    ExpectMessage(u"my own words");
}

}  // namespace
}  // namespace zarventa::test_support

// Function > Protect Message With Keyword: Encode seals the message, Decode opens it, and
// the counters and descriptions speak of the envelope. Cheap key derivations, but one
// test at the real cost, cancelled while the key is derived.

#include <QMenu>

#include "codec/testing/noisy_carrier.h"
#include "codec/utf8_text.h"
#include "commands/capacity.h"
#include "commands/dialog_texts.h"
#include "commands/protected_commands.h"
#include "tests/ui/window_fixture.h"
#include "ui/window/window_commands.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

// The completion texts as they appear in the fake dialogs, for comparison with DialogTexts().
const QString kSealedComplete = QStringOf(texts::kEncodingComplete);
const QString kOpenedComplete = QStringOf(texts::kDecodingComplete);

// Builds the window with StandardWindowCommands({1, 8}) in place of the fixture's window; one test
// rebuilds it again with the default commands.
class ProtectedWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        UseWindow(StandardWindowCommands({1, 8}));
    }

    // Assigning window destroys the previous MainWindow, so every control pointer, protect
    // included, is looked up again in the new one. The window must be exposed before key and
    // tooltip events can reach it.
    void UseWindow(WindowCommands commands) {
        window = std::make_unique<MainWindow>(platform.Services(), std::move(commands));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        keywordBox = Find<QLineEdit>("txtKey");
        messageBox = Find<QPlainTextEdit>("rtbMsg");
        lengthCounter = Find<QLabel>("lblLn");
        pixelCounter = Find<QLabel>("lblLnP");
        messageLabel = Find<QLabel>("lblMsg");
        protect = Action("mnuProtect");
    }

    QAction* protect = nullptr;
};

TEST_F(ProtectedWindowTest, TheItemIsLastInTheFunctionMenuAndOffAtStart) {
    const QList<QAction*> items = Find<QMenu>("mnuFunction")->actions();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.back(), protect);
    EXPECT_EQ(protect->text(), u"Protect Message With &Keyword"_s);
    EXPECT_TRUE(protect->isCheckable());
    EXPECT_FALSE(protect->isChecked());
    EXPECT_TRUE(protect->shortcut().isEmpty());
}

TEST_F(ProtectedWindowTest, EveryMessageGoesInAndComesBack) {
    // A small picture, so that the last message fills the walk.
    window->ShowPicture(NoisyCarrier(64, 48));
    SetKeyword(u"TamiXYZa"_s);
    protect->setChecked(true);
    // The capacity in symbols for this keyword and picture. EnvelopeMessageBytesFor turns it into
    // the longest message in bytes, and the last message is that many 'f's, each one UTF-8 byte.
    const std::uint64_t fit = *MessageCapacity(u"TamiXYZa", window->Picture().Carrier()).symbols;
    // The messages cover accents, CJK, a character outside the BMP (a surrogate pair), a tab, CRLF
    // line ends and the empty message.
    const std::vector<std::u16string> messages = {
        u"Meet me at noon.",
        u"caf\u00e9 \u00e0 bient\u00f4t",
        u"\u65e5\u672c\u8a9e",
        u"\U0001F389 party",
        u"tab\there",
        u"two\r\nlines\r\n",
        u"",
        std::u16string(*EnvelopeMessageBytesFor(fit), u'f'),
    };
    for (const std::u16string& message : messages) {
        SCOPED_TRACE(EncodeUtf8(message));
        // Clearing shown in every round leaves DialogTexts with only this round's dialogs: first
        // the seal, then the open.
        platform.messageDialogs.shown.clear();
        window->Host().ReplaceMessage(message);
        Action("mnuEncode")->trigger();
        ASSERT_EQ(DialogTexts(), std::vector{kSealedComplete});
        EXPECT_EQ(window->Host().Message(), message);
        EXPECT_TRUE(platform.messageDialogs.asked.empty());

        // The box is emptied before Decode, so the message that comes back must have been read
        // from the picture.
        window->Host().ReplaceMessage(u"");
        Action("mnuDecode")->trigger();
        EXPECT_EQ(DialogTexts(), (std::vector{kSealedComplete, kOpenedComplete}));
        EXPECT_EQ(window->Host().Message(), message);
    }
}

TEST_F(ProtectedWindowTest, AWeakKeywordIsAskedAboutFirst) {
    protect->setChecked(true);
    window->Host().ReplaceMessage(u"secret");
    const CarrierImage before = window->Picture().Carrier();
    Action("mnuEncode")->trigger();  // "Tamik", and the question answered No
    // With no answer queued, Encode stops after its one question, so there is no completion dialog
    // and the picture is unchanged.
    ASSERT_EQ(platform.messageDialogs.asked.size(), 1u);
    EXPECT_EQ(platform.messageDialogs.asked[0].text,
              QStringOf(texts::kWeakKeyword) + u"  Encode anyway?"_s);
    EXPECT_TRUE(DialogTexts().empty());
    EXPECT_TRUE(window->Picture().Carrier() == before);

    // A queued yes lets the same weak keyword seal the message.
    platform.messageDialogs.answers = {true};
    Action("mnuEncode")->trigger();
    EXPECT_EQ(DialogTexts(), std::vector{kSealedComplete});

    // A keyword that Encode refuses gets its refusal only.
    platform.messageDialogs.asked.clear();
    SetKeyword(u"abc"_s);
    Action("mnuEncode")->trigger();
    EXPECT_TRUE(platform.messageDialogs.asked.empty());
}

TEST_F(ProtectedWindowTest, CountersAndDescriptionFollowTheProtection) {
    window->Host().ReplaceMessage(u"a\tb");
    // Unprotected, the counter shows characters: 3 for a, tab, b; the tab gets a mark.
    EXPECT_EQ(lengthCounter->text(), u"3"_s);
    EXPECT_FALSE(messageBox->extraSelections().isEmpty());  // the tab is marked

    protect->setChecked(true);
    // Protected, the counter shows the envelope's symbols for 3 bytes, the marks go away, and the
    // description and both tooltips say that protection is on.
    EXPECT_EQ(lengthCounter->text(), QString::number(EnvelopeSymbols(3)));
    EXPECT_TRUE(messageBox->extraSelections().isEmpty());
    EXPECT_TRUE(
        messageBox->accessibleDescription().startsWith(u"Protect Message With Keyword is on"_s));
    const QString counterTip = lengthCounter->toolTip();
    EXPECT_TRUE(counterTip.contains(u"3 bytes, sealed in %1 symbols"_s.arg(EnvelopeSymbols(3))))
        << counterTip.toStdString();
    EXPECT_TRUE(counterTip.contains(u"more of the message"_s));
    EXPECT_TRUE(ShownToolTip(pixelCounter, pixelCounter->rect().center())
                    .contains(u"Protect Message With Keyword is on"_s));

    messageBox->moveCursor(QTextCursor::End);
    messageBox->insertPlainText(u"\u00e9"_s);  // two bytes more
    // é is two UTF-8 bytes, so the 3 bytes become 5.
    EXPECT_EQ(lengthCounter->text(), QString::number(EnvelopeSymbols(5)));

    protect->setChecked(false);
    // Off again, the count is 4 characters (a, tab, b, é), not the 5 bytes.
    EXPECT_EQ(lengthCounter->text(), u"4"_s);
    EXPECT_FALSE(messageBox->extraSelections().isEmpty());
    EXPECT_FALSE(ShownToolTip(pixelCounter, pixelCounter->rect().center())
                     .contains(u"Protect Message With Keyword"_s));
}

TEST_F(ProtectedWindowTest, CancelWhileTheKeyIsDerivedAtTheRealCost) {
    // The default commands bring back the real cost of key derivation, so a cancel can arrive
    // while the key is derived.
    UseWindow(StandardWindowCommands());
    protect->setChecked(true);
    SetKeyword(u"TamiXYZa"_s);
    window->Host().ReplaceMessage(u"secret");
    const CarrierImage before = window->Picture().Carrier();
    std::vector<QString> captions;
    // Called as the run hands events back: the caption is recorded each time, and Cancel is
    // triggered from inside the run when the count given reaches 3.
    platform.eventYield.beforeEvents = [&](int handed) {
        captions.push_back(window->windowTitle());
        if (handed == 3) {
            Action("mnuCancel")->trigger();
        }
    };
    Action("mnuEncode")->trigger();
    EXPECT_EQ(DialogTexts(), std::vector{QStringOf(texts::kProtectedEncodingCancelled)});
    ASSERT_FALSE(captions.empty());
    // The first caption recorded shows that sealing had begun before the cancel.
    EXPECT_EQ(captions.front(), QStringOf(texts::kSealingCaption));
    // After the cancel, the picture and the message are as they were before, and no command is
    // running.
    EXPECT_TRUE(window->Picture().Carrier() == before);
    EXPECT_FALSE(window->Running());
    EXPECT_EQ(window->Host().Message(), u"secret");
}

}  // namespace
}  // namespace zarventa::test_support

// The marks found stretch by stretch, following edits, are always those that one scan of
// the whole message finds.

#include "ui/message/message_marks_in_stretches.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "commands/message_marks.h"

namespace zarventa::test_support {
namespace {

void ExpectSame(const MessageMarks& found, const MessageMarks& whole, const std::string& what) {
    EXPECT_EQ(found.symbols, whole.symbols) << what;
    EXPECT_EQ(found.count, whole.count) << what;
    EXPECT_EQ(found.kept, whole.kept) << what;
    EXPECT_EQ(found.firstOfKind, whole.firstOfKind) << what;
}

// Text with every kind of mark among plain words: runs of asterisks, CR with and
// without LF, surrogate pairs, lone surrogates and characters that cannot be hidden.
std::u16string RandomText(std::mt19937& random, std::size_t length) {
    static const std::u16string kinds[] = {
        u"Meet me at the mill ", u"*",      u"**",     u"***",    u"\r\n", u"\r", u"\n",
        u"\U0001F600",           u"\xD800", u"\xDC00", u"\u00E9", u"\t",   u"x",  u" ",
    };
    std::discrete_distribution<std::size_t> pick({40, 6, 3, 1, 4, 1, 1, 1, 1, 1, 1, 1, 20, 20});
    std::u16string text;
    while (text.size() < length) {
        text += kinds[pick(random)];
    }
    return text;
}

// Long stretches of plain text with an edit here and there, so that many edits land
// near or across the ends of stretches.
TEST(MessageMarksInStretchesTest, MarksFollowingEditsAreThoseOfTheWholeMessage) {
    for (const std::size_t keep : {std::size_t{1000}, std::size_t{3}}) {
        std::mt19937 random(static_cast<unsigned>(keep));
        const auto below = [&](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
        };
        std::u16string message = RandomText(random, 300'000);
        MessageMarksInStretches marks(keep);
        ExpectSame(marks.Marks(message, std::nullopt), FindMessageMarks(message, keep), "first");
        for (int step = 0; step < 300; ++step) {
            const std::size_t start = below(message.size() + 1);
            const std::size_t removed =
                below(4) == 0 ? below(std::min<std::size_t>(message.size() - start, 200'000) + 1)
                              : below(std::min<std::size_t>(message.size() - start, 3) + 1);
            const std::u16string added =
                below(8) == 0 ? RandomText(random, below(150'000)) : RandomText(random, below(3));
            message.replace(start, removed, added);
            const std::string what = "keep " + std::to_string(keep) + ", step " +
                                     std::to_string(step) + ", at " + std::to_string(start);
            ExpectSame(marks.Marks(message, EditedStretch{start, removed, added.size()}),
                       FindMessageMarks(message, keep), what);
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

TEST(MessageMarksInStretchesTest, EditsAtTheEndsAndWithoutKnownEditsAreRightToo) {
    std::mt19937 random(7);
    std::u16string message = RandomText(random, 200'000);
    MessageMarksInStretches marks(1000);
    marks.Marks(message, std::nullopt);
    struct Step {
        const char* what;
        std::size_t start;
        std::size_t removed;
        std::u16string added;
    };
    const Step steps[] = {
        {"asterisks put at the end", message.size(), 0, u"**"},
        {"a third one at the end", message.size() + 2, 0, u"*"},
        {"the end taken away", message.size() - 10, 13, u""},
        {"a CR at the start", 0, 0, u"\r"},
        {"its LF after it", 1, 0, u"\n"},
        {"a surrogate pair halved", 0, 0, u"\xD83D"},
        {"everything taken away", 0, message.size() - 10 + 3, u""},
        {"everything put back", 0, 0, message},
    };
    for (const Step& step : steps) {
        message.replace(step.start, step.removed, step.added);
        ExpectSame(marks.Marks(message, EditedStretch{step.start, step.removed, step.added.size()}),
                   FindMessageMarks(message, 1000), step.what);
    }
    // Changed with no edit told, or with one that does not fit the message: scanned whole.
    message.insert(500, u"***");
    ExpectSame(marks.Marks(message, std::nullopt), FindMessageMarks(message, 1000), "no edit");
    message.insert(700, u"\r");
    ExpectSame(marks.Marks(message, EditedStretch{0, 5, 1}), FindMessageMarks(message, 1000),
               "a wrong edit");
    // Nothing changed.
    ExpectSame(marks.Marks(message, EditedStretch{}), FindMessageMarks(message, 1000), "same");
}

// A message of one plain character repeated is cut into stretches at every 64 Ki code
// units exactly; edits there must join what they join across that end.
TEST(MessageMarksInStretchesTest, EditsAtTheEndOfAStretchJoinWhatIsOnBothSides) {
    constexpr std::size_t kEnd = std::size_t{1} << 16U;
    struct Step {
        const char* what;
        char16_t afterTheEnd;  // the first character of the second stretch
        std::size_t start;
        std::size_t removed;
        std::u16string added;
    };
    const Step steps[] = {
        {"the last character before the end made an asterisk", u'*', kEnd - 1, 1, u"*"},
        {"an asterisk put at the end", u'*', kEnd, 0, u"*"},
        {"a CR put before the end, before an LF", u'\n', kEnd - 1, 1, u"\r"},
        {"a high surrogate put before the end, before a low one", u'\xDE00', kEnd - 1, 1,
         u"\xD83D"},
    };
    for (const Step& step : steps) {
        std::u16string message =
            std::u16string(kEnd, u'x') + step.afterTheEnd + u"*" + std::u16string(kEnd, u'x');
        MessageMarksInStretches marks(1000);
        marks.Marks(message, std::nullopt);
        message.replace(step.start, step.removed, step.added);
        ExpectSame(marks.Marks(message, EditedStretch{step.start, step.removed, step.added.size()}),
                   FindMessageMarks(message, 1000), step.what);
    }
}

}  // namespace
}  // namespace zarventa::test_support

#include "commands/message_marks.h"

#include <gtest/gtest.h>

#include "commands/encode_refusal.h"
#include "commands/message_symbols.h"

namespace zarventa {
namespace {

TEST(MessageMarks, FindsEveryPlaceThatCannotBeHiddenAsItStands) {
    struct Case {
        std::u16string message;
        std::vector<MessageMark> marks;
        std::size_t symbols;
    };
    const std::u16string emoji = u"\U0001F600";
    const Case cases[] = {
        {u"", {}, 0},
        {u"Meet me at noon.\r\nBye!", {}, 21},
        {u"10:30; ok",
         {{2, 1, MarkKind::kUnhideableCharacter}, {5, 1, MarkKind::kUnhideableCharacter}},
         7},
        // A surrogate pair is one character; a lone LF cannot be hidden.
        {u"a" + emoji + u"b\nc",
         {{1, 2, MarkKind::kUnhideableCharacter}, {4, 1, MarkKind::kUnhideableCharacter}},
         3},
        // A run of asterisks is one place, however long; two in a row are fine inside.
        {u"a***b*****c**d",
         {{1, 3, MarkKind::kThreeAsterisks}, {5, 5, MarkKind::kThreeAsterisks}},
         14},
        // The asterisks at the end, one or two of them; three or more are a run.
        {u"ab*", {{2, 1, MarkKind::kTrailingAsterisk}}, 3},
        {u"a*b**", {{3, 2, MarkKind::kTrailingAsterisk}}, 5},
        {u"ab****", {{2, 4, MarkKind::kThreeAsterisks}}, 6},
        // A CR without LF, and one before a CR LF pair.
        {u"a\rb\r\r\n",
         {{1, 1, MarkKind::kLoneCarriageReturn}, {3, 1, MarkKind::kLoneCarriageReturn}},
         5},
        {u"\t", {{0, 1, MarkKind::kUnhideableCharacter}}, 0},
    };
    for (const Case& c : cases) {
        const MessageMarks found = FindMessageMarks(c.message, 100);
        EXPECT_EQ(found.kept, c.marks) << std::string(c.message.begin(), c.message.end());
        EXPECT_EQ(found.count, c.marks.size());
        EXPECT_EQ(found.symbols, c.symbols);
        EXPECT_EQ(MessageSymbolCount(c.message), c.symbols);
    }
}

TEST(MessageMarks, KeepsTheFirstOnesAndCountsThemAll) {
    std::u16string message;
    for (int i = 0; i < 50; ++i) {
        message += u"a:";
    }
    message += u"b***";
    const MessageMarks found = FindMessageMarks(message, 10);
    ASSERT_EQ(found.kept.size(), 10u);
    EXPECT_EQ(found.kept.back(), (MessageMark{19, 1, MarkKind::kUnhideableCharacter}));
    EXPECT_EQ(found.count, 51u);
    // The first of each kind is known beyond the kept ones.
    EXPECT_EQ(found.firstOfKind[static_cast<std::size_t>(MarkKind::kThreeAsterisks)],
              (MessageMark{101, 3, MarkKind::kThreeAsterisks}));
    EXPECT_EQ(FindMessageMarks(message, 0).kept.size(), 0u);
}

// What an Encode refuses comes from the marks: the first of the most serious kind,
// wherever it stands, in the Encode's words.
TEST(MessageMarks, TheRefusalNamesTheFirstMarkOfTheMostSeriousKind) {
    struct Case {
        std::u16string message;
        std::optional<MessageMark> refusing;
    };
    const Case cases[] = {
        {u"fine", std::nullopt},
        {u"\ra***b*:", MessageMark{7, 1, MarkKind::kUnhideableCharacter}},
        {u"\ra***b*", MessageMark{2, 3, MarkKind::kThreeAsterisks}},
        {u"\rab*", MessageMark{3, 1, MarkKind::kTrailingAsterisk}},
        {u"x\rab", MessageMark{1, 1, MarkKind::kLoneCarriageReturn}},
    };
    for (const Case& c : cases) {
        const MessageMarks found = FindMessageMarks(c.message, 0);
        EXPECT_EQ(found.Refusing(), c.refusing);
        const auto refusal = MessageRefusal(c.message);
        ASSERT_EQ(refusal.has_value(), c.refusing.has_value());
        if (refusal) {
            EXPECT_EQ(*refusal, MarkRefusal(c.message, *c.refusing));
        }
    }
    EXPECT_EQ(MarkRefusal(u"ab\r\nc:d", {5, 1, MarkKind::kUnhideableCharacter}).text,
              u"The message holds a character that cannot be hidden: \":\" in line 2, column 2.  "
              u"Please remove or replace it.");
}

}  // namespace
}  // namespace zarventa

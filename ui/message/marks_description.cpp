/*
 * Turns the marks into one sentence for the message box's accessible description: how many places
 * cannot be hidden, the line and column of the first kept mark, and the Encode's words for it.
 * Line and column count only '\n' characters in the text before the mark.
 */
#include "ui/message/marks_description.h"

#include <algorithm>

#include "commands/encode_refusal.h"
#include "platform/translated_text.h"

namespace zarventa {

using namespace Qt::StringLiterals;

QString MarksDescription(std::u16string_view message, const MessageMarks& marks) {
    if (marks.count == 0 || marks.kept.empty()) {
        return {};
    }
    const MessageMark& first = marks.kept.front();
    // Lines and columns as a user counts them: from 1, a line break ends a line.
    const std::u16string_view before = message.substr(0, first.start);
    const std::size_t lineStart = before.rfind(u'\n');
    // Example: with "ab\r\ncd" before a mark at 6, there is one '\n', so the line is 2; lineStart
    // is 3, so the column is 1 + 6 - 4 = 3.
    const std::size_t line = 1 + static_cast<std::size_t>(std::ranges::count(before, u'\n'));
    const std::size_t column =
        1 + first.start - (lineStart == std::u16string_view::npos ? 0 : lineStart + 1);
    const std::u16string words = MarkRefusal(message, first).text;
    const QString places =
        TrQN("%1 place cannot be hidden", "%1 places cannot be hidden", marks.count)
            .arg(marks.count);
    return TrQ(u"%1; the first is at line %2, column %3: %4  F8 moves the cursor to the next one.")
        .arg(places)
        .arg(line)
        .arg(column)
        .arg(QString::fromStdU16String(words).replace(u'\n', u' '));
}

}  // namespace zarventa

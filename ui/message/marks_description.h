#pragma once

// The message box's accessible description: the live checks told in words for those
// who cannot see the red marks.

#include <QString>
#include <string_view>

#include "commands/message_marks.h"

namespace zarventa {

// How many places of `message` cannot be hidden and where the first one is, with the
// Encode's words for it; empty when every place can be hidden.
QString MarksDescription(std::u16string_view message, const MessageMarks& marks);

}  // namespace zarventa

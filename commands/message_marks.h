#pragma once

// Every place in a message that keeps it from reading back as written, found in one pass:
// what the window underlines while the user types, and what an Encode refuses. Both take
// their answer from here, so they cannot disagree.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace zarventa {

// In the order in which an Encode names them: the first kind present speaks.
enum class MarkKind {
    kUnhideableCharacter,  // one character without a code value (a surrogate pair is one)
    kThreeAsterisks,       // a run of three or more asterisks, which would end the message
    kTrailingAsterisk,     // the asterisks that end the message, which the terminator swallows
    kLoneCarriageReturn,   // a CR without LF, which comes back as CR LF
};
inline constexpr std::size_t kMarkKinds = 4;

struct MessageMark {
    std::size_t start = 0;  // in UTF-16 code units of the message
    std::size_t length = 0;
    MarkKind kind = MarkKind::kUnhideableCharacter;
    friend bool operator==(const MessageMark&, const MessageMark&) = default;
};

struct MessageMarks {
    // The first marks in the order of the text, at most as many as were asked for.
    std::vector<MessageMark> kept;
    std::size_t count = 0;    // all of them
    std::size_t symbols = 0;  // the symbols that hiding the message uses
    // The first mark of each kind.
    std::array<std::optional<MessageMark>, kMarkKinds> firstOfKind;

    // The mark that an Encode names when it refuses the message.
    std::optional<MessageMark> Refusing() const;
};

// Finds every mark, keeping the first `keep` of them.
MessageMarks FindMessageMarks(std::u16string_view message, std::size_t keep);

}  // namespace zarventa

#pragma once

// What an Encode refuses before it changes anything, because it could not succeed, and
// the text that says why. The checks run in this order, the first that applies speaking:
// the keyword, the message on its own, then the message against the picture and the walk.
// Each part can be called on its own: the message checks need no picture, and the room
// on a walk does not depend on the message.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "codec/pixel_access.h"
#include "commands/dialog_texts.h"
#include "commands/message_marks.h"

namespace zarventa {

enum class EncodeRefusalKind {
    kKeyBadLength,
    kKeyNoStep,
    kUnhideableCharacter,
    kThreeAsterisks,
    kTrailingAsterisk,
    kLoneCarriageReturn,
    kTooSmall,
    kWalkLeavesPicture,
    kTooManySymbols,
};

struct EncodeRefusal {
    EncodeRefusalKind kind;
    std::u16string text;
    friend bool operator==(const EncodeRefusal&, const EncodeRefusal&) = default;
};

// A character that cannot be hidden; then three asterisks in a row, a last asterisk,
// which the terminator would swallow, and a CR without LF, which comes back as CR LF.
std::optional<EncodeRefusal> MessageRefusal(std::u16string_view message);

// What an Encode says of one mark of `message` (FindMessageMarks).
EncodeRefusal MarkRefusal(std::u16string_view message, const MessageMark& mark);

// Fewer pixels than the message has characters with the terminator.
std::optional<EncodeRefusal> TooSmallRefusal(const PixelAccess& carrier,
                                             std::size_t charactersWithTerminator);

// How many symbols the walk of a step can hold in a picture.
struct WalkRoom {
    // Distinct positions inside the picture before the walk repeats one or leaves.
    std::uint64_t positions = 0;
    bool leavesPicture = false;
    // Message symbols that fit: the positions less the terminator's.
    std::uint64_t SymbolsThatFit() const {
        constexpr std::uint64_t kTerminatorSymbols = texts::kTerminator.size();
        return positions > kTerminatorSymbols ? positions - kTerminatorSymbols : 0;
    }
};
WalkRoom RoomOnWalk(double step, const PixelAccess& carrier);

// A walk that leaves the picture before the message and its terminator are hidden, or
// one that comes back to a pixel it already holds a symbol in. An empty message is
// never refused for want of room: three asterisks on one pixel still read "***".
std::optional<EncodeRefusal> WalkRefusal(const WalkRoom& room, std::size_t messageSymbols);

// The checks that depend only on the keyword and the picture's size: worth keeping while
// the message changes.
struct KeywordRoom {
    std::optional<EncodeRefusal> refusal;  // the keyword gives no step
    WalkRoom room;                         // without a step, none
};
KeywordRoom RoomForKeyword(std::u16string_view keyword, const PixelAccess& carrier);

// All of the checks, in order, from their parts: the keyword's, the marks of the message
// (FindMessageMarks), then the message against the picture and the walk.
std::optional<EncodeRefusal> EncodeRefusalFrom(const KeywordRoom& keyword,
                                               std::u16string_view message,
                                               const MessageMarks& marks,
                                               const PixelAccess& carrier);

// All of the checks, in order.
std::optional<EncodeRefusal> FirstEncodeRefusal(std::u16string_view keyword,
                                                std::u16string_view message,
                                                const PixelAccess& carrier);

}  // namespace zarventa

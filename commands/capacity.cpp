#include "commands/capacity.h"

#include "commands/encode_refusal.h"
#include "commands/message_marks.h"

namespace zarventa {

SymbolCapacity MessageCapacity(std::u16string_view keyword, const PixelAccess& carrier) {
    const KeywordRoom room = RoomForKeyword(keyword, carrier);
    if (room.refusal) {
        return {std::nullopt, room.refusal->text};
    }
    // What Encode would say of the shortest message: the picture, or the walk, too small.
    if (auto refusal = EncodeRefusalFrom(room, {}, FindMessageMarks({}, 0), carrier)) {
        // A picture with fewer pixels than the terminator has symbols holds no message:
        // that is a count, not a keyword's fault, and "shorten the message" does not apply.
        if (refusal->kind == EncodeRefusalKind::kTooSmall) {
            return {0, {}};
        }
        return {std::nullopt, std::move(refusal->text)};
    }
    return {room.room.SymbolsThatFit(), {}};
}

}  // namespace zarventa

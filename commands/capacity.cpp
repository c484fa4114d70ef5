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
        return {std::nullopt, std::move(refusal->text)};
    }
    return {room.room.SymbolsThatFit(), {}};
}

}  // namespace zarventa

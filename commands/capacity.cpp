#include "commands/capacity.h"

#include "commands/encode_refusal.h"
#include "commands/keyword_step.h"

namespace zarventa {

SymbolCapacity MessageCapacity(std::u16string_view keyword, const PixelAccess& carrier) {
    const KeywordCheck check = CheckKeyword(keyword);
    if (!check.step) {
        return {std::nullopt, check.refusal};
    }
    return {RoomOnWalk(*check.step, carrier).SymbolsThatFit(), {}};
}

}  // namespace zarventa

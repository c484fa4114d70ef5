/*
 * Checks the host's keyword through KeywordStride and records the resulting step in the host's
 * state only when one exists.
 */
#include "commands/keyword_step.h"

#include "codec/keyword_stride.h"
#include "commands/dialog_texts.h"

namespace zarventa {

std::optional<double> CheckKeywordAndSetStep(CommandHost& host) {
    const std::u16string keyword = host.KeywordText();
    if (keyword.size() < 4) {
        host.ShowDialog({std::u16string(texts::kKeyBadLength), {}, false});
        return std::nullopt;
    }
    const KeywordStrideResult stride = KeywordStride(keyword);
    // This runs before the step test, so the selection moves even when the keyword is refused.
    host.SetKeywordSelection(stride.lastLookedUp, 1);
    if (!stride.step) {
        host.ShowDialog({std::u16string(texts::kKeyNoStep), {}, false});
        return std::nullopt;
    }
    host.State().step = *stride.step;
    return stride.step;
}

}  // namespace zarventa

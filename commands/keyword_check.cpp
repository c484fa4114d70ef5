/*
 * Checks a keyword's length and stride, and for the commands turns the result into a selection, a
 * dialog or a stored step.
 */
#include "commands/keyword_check.h"

#include "codec/keyword_stride.h"
#include "commands/dialog_texts.h"
#include "translation/translate.h"

namespace zarventa {

KeywordCheck CheckKeyword(std::u16string_view keyword) {
    if (keyword.size() < 4) {
        return {std::nullopt, texts::kKeyBadLength, true, std::nullopt};
    }
    const KeywordStrideResult stride = KeywordStride(keyword);
    if (!stride.step) {
        return {std::nullopt, texts::kKeyNoStep, false, stride.lastLookedUp};
    }
    return {stride.step, {}, false, stride.lastLookedUp};
}

std::optional<double> CheckKeywordAndSetStep(CommandHost& host) {
    const KeywordCheck check = CheckKeyword(host.KeywordText());
    // The character last looked up is selected even when the keyword is refused; a too-short
    // keyword selects nothing.
    if (check.lastLookedUp) {
        host.SetKeywordSelection(*check.lastLookedUp, 1);
    }
    if (!check.step) {
        host.ShowDialog({Tr(check.refusal), {}, false});
        return std::nullopt;
    }
    // The step is stored only when it exists; a refusal leaves the operation state as it was.
    host.State().step = *check.step;
    return check.step;
}

}  // namespace zarventa

/*
 * Turns each reason an Encode could not succeed into a refusal kind and its translated text.
 * EncodeRefusalFrom runs the checks in a fixed order and returns the first that applies: the
 * keyword's step, then the message's refusing mark, then the pixel count, then the room on the
 * walk. RoomForKeyword and the marks are worked out apart, so a caller can keep them while the
 * message changes and pass them in. FirstEncodeRefusal and MessageRefusal work them out afresh.
 * Describe and TooManySymbolsText build the parts of the texts that name a character or give
 * counts.
 */
#include "commands/encode_refusal.h"

#include <cinttypes>
#include <cstdio>

#include "codec/pixel_grid.h"
#include "codec/walk_extent.h"
#include "commands/dialog_texts.h"
#include "commands/keyword_check.h"
#include "commands/message_symbols.h"
#include "translation/text_fill.h"
#include "translation/translate.h"

namespace zarventa {
namespace {

// Characters that show nothing, or nothing a user can point at, on their own: controls,
// spaces other than the plain one, format characters, combining marks, variation
// selectors, surrogates, private use and noncharacters.
bool IsInvisible(char32_t c) {
    struct Range {
        char32_t first;
        char32_t last;
    };
    static constexpr Range kInvisible[] = {
        {0x0000, 0x001F},   {0x007F, 0x00A0},   {0x00AD, 0x00AD},    {0x0300, 0x036F},
        {0x061C, 0x061C},   {0x115F, 0x1160},   {0x1680, 0x1680},    {0x180B, 0x180F},
        {0x1AB0, 0x1AFF},   {0x1DC0, 0x1DFF},   {0x2000, 0x200F},    {0x2028, 0x202F},
        {0x205F, 0x206F},   {0x20D0, 0x20FF},   {0x3000, 0x3000},    {0x3164, 0x3164},
        {0xD800, 0xF8FF},   {0xFDD0, 0xFDEF},   {0xFE00, 0xFE0F},    {0xFE20, 0xFE2F},
        {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},    {0xFFFE, 0xFFFF},
        {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF}, {0xF0000, 0x10FFFF},
    };
    if ((c & 0xFFFE) == 0xFFFE) {
        return true;  // the last two code points of every plane are noncharacters
    }
    for (const Range& range : kInvisible) {
        if (c >= range.first && c <= range.last) {
            return true;
        }
    }
    return false;
}

// The character in quotes, or its code point where it would show as nothing.
std::u16string Describe(char32_t c) {
    // Invisible characters are shown by code point, padded to at least four hex digits: a tab,
    // 0x9, gives U+0009, while 0xE0001 gives U+E0001.
    if (IsInvisible(c)) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04" PRIX32, static_cast<std::uint32_t>(c));
        return std::u16string(code, code + std::char_traits<char>::length(code));
    }
    std::u16string described = u"\"";
    // Above the Basic Multilingual Plane the character is written as a UTF-16 surrogate pair:
    // 0x1F600 less 0x10000 is 0xF600, whose top ten bits 0x3D give 0xD83D and whose low ten bits
    // 0x200 give 0xDE00.
    if (c >= 0x10000) {
        described += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        described += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        described += static_cast<char16_t>(c);
    }
    return described + u"\"";
}

std::u16string TooManySymbolsText(std::size_t symbols, std::uint64_t fit) {
    // The two counts each take their own plural: the sentence is chosen by the room left,
    // its first half by the message's count.
    const std::u16string has =
        Fill(TrN(u"The message has %1 symbol,", u"The message has %1 symbols,", symbols),
             {Digits16(symbols)});
    // With no room at all the sentence has no count of its own and takes plain Tr. Otherwise TrN
    // chooses the form by fit, so a fit of 1 reads "only 1 fits" and a fit of 3 reads "only 3
    // fit".
    if (fit == 0) {
        return Fill(Tr(u"%1 but none fit in this picture with this keyword.  Please shorten the "
                       "message, or choose another keyword or a larger picture."),
                    {has});
    }
    return Fill(TrN(u"%1 but only %2 fits in this picture with this keyword.  Please shorten "
                    "the message, or choose another keyword or a larger picture.",
                    u"%1 but only %2 fit in this picture with this keyword.  Please shorten "
                    "the message, or choose another keyword or a larger picture.",
                    fit),
                {has, Digits16(fit)});
}

}  // namespace

EncodeRefusal MarkRefusal(std::u16string_view message, const MessageMark& mark) {
    switch (mark.kind) {
        case MarkKind::kUnhideableCharacter: {
            const TextPlace place = PlaceOf(message, mark.start);
            return {EncodeRefusalKind::kUnhideableCharacter,
                    Fill(Tr(u"The message holds a character that cannot be hidden: %1 in line "
                            "%2, column %3.  Please remove or replace it."),
                         {Describe(CodePointAt(message, mark.start)), Digits16(place.line),
                          Digits16(place.column)})};
        }
        case MarkKind::kThreeAsterisks:
            return {EncodeRefusalKind::kThreeAsterisks, Tr(texts::kThreeAsterisks)};
        case MarkKind::kTrailingAsterisk:
            return {EncodeRefusalKind::kTrailingAsterisk, Tr(texts::kTrailingAsterisk)};
        // The lone carriage return leaves the switch, and its refusal is built after it from the
        // mark's place.
        case MarkKind::kLoneCarriageReturn:
            break;
    }
    const TextPlace place = PlaceOf(message, mark.start);
    return {EncodeRefusalKind::kLoneCarriageReturn,
            Fill(Tr(u"The message holds a carriage return without a line feed in line %1, "
                    "column %2.  Please remove it or make it a line break."),
                 {Digits16(place.line), Digits16(place.column)})};
}

std::optional<EncodeRefusal> MessageRefusal(std::u16string_view message) {
    if (const auto refusing = FindMessageMarks(message, 0).Refusing()) {
        return MarkRefusal(message, *refusing);
    }
    return std::nullopt;
}

std::optional<EncodeRefusal> TooSmallRefusal(const PixelAccess& carrier,
                                             std::size_t charactersWithTerminator) {
    const float pixelCount = PixelGrid(carrier).PixelCount();
    // Refused only when there are strictly fewer pixels; a count equal to the pixels passes.
    if (static_cast<double>(pixelCount) < static_cast<double>(charactersWithTerminator)) {
        return EncodeRefusal{EncodeRefusalKind::kTooSmall, Tr(texts::kImageTooSmall)};
    }
    return std::nullopt;
}

WalkRoom RoomOnWalk(double step, const PixelAccess& carrier) {
    const WalkInside walk = WalkInsidePicture(step, carrier);
    return {walk.distinctPositions, walk.leavesPicture};
}

std::optional<EncodeRefusal> WalkRefusal(const WalkRoom& room, std::size_t messageSymbols) {
    // The symbols and the terminator's are added in 64 bits. When they fit in the distinct
    // positions, nothing is refused, whatever else holds.
    const std::uint64_t needed = std::uint64_t{messageSymbols} + texts::kTerminator.size();
    if (needed <= room.positions) {
        return std::nullopt;
    }
    // A walk that leaves the picture is reported before any count of symbols, so even an empty
    // message is refused when the room is short and the walk leaves.
    if (room.leavesPicture) {
        return EncodeRefusal{EncodeRefusalKind::kWalkLeavesPicture,
                             Tr(texts::kKeyUnusableWithPicture)};
    }
    // Only an empty message on a walk that merely repeats is let through. Any other message is
    // given the count it has and the count that fits, which is the positions less the
    // terminator's, or 0.
    if (messageSymbols == 0) {
        return std::nullopt;
    }
    return EncodeRefusal{EncodeRefusalKind::kTooManySymbols,
                         TooManySymbolsText(messageSymbols, room.SymbolsThatFit())};
}

KeywordRoom RoomForKeyword(std::u16string_view keyword, const PixelAccess& carrier) {
    const KeywordCheck check = CheckKeyword(keyword);
    // Without a step, the keyword's refusal is kept with an empty room of 0 positions. A too-short
    // keyword gets kKeyBadLength, and any other failure gets kKeyNoStep.
    if (!check.step) {
        return {EncodeRefusal{check.tooShort ? EncodeRefusalKind::kKeyBadLength
                                             : EncodeRefusalKind::kKeyNoStep,
                              Tr(check.refusal)},
                {}};
    }
    return {std::nullopt, RoomOnWalk(*check.step, carrier)};
}

std::optional<EncodeRefusal> EncodeRefusalFrom(const KeywordRoom& keyword,
                                               std::u16string_view message,
                                               const MessageMarks& marks,
                                               const PixelAccess& carrier) {
    // The keyword's refusal comes first, so a bad keyword hides every problem of the message.
    if (keyword.refusal) {
        return keyword.refusal;
    }
    if (const auto refusing = marks.Refusing()) {
        return MarkRefusal(message, *refusing);
    }
    // The length here is in UTF-16 units, so a character above U+FFFF counts twice against the
    // pixels, while the walk check below uses the marks' symbol count.
    if (auto refusal = TooSmallRefusal(carrier, message.size() + texts::kTerminator.size())) {
        return refusal;
    }
    return WalkRefusal(keyword.room, marks.symbols);
}

std::optional<EncodeRefusal> FirstEncodeRefusal(std::u16string_view keyword,
                                                std::u16string_view message,
                                                const PixelAccess& carrier) {
    return EncodeRefusalFrom(RoomForKeyword(keyword, carrier), message,
                             FindMessageMarks(message, 0), carrier);
}

}  // namespace zarventa

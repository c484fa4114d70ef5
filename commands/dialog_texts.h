#pragma once

#include <string_view>

#include "translation/translate.h"

namespace zarventa::texts {

// The English texts, marked for the catalogue: shown through Tr().

inline constexpr std::u16string_view kKeyBadLength = TrMark(u"Key is invalid (bad length)!");
inline constexpr std::u16string_view kKeyNoStep =
    TrMark(u"Key is invalid (no usable step)!  Please choose another keyword.");
inline constexpr std::u16string_view kKeyUnusableWithPicture =
    TrMark(u"This keyword cannot be used with this picture.  Please choose another keyword.");

// Messages that an Encode refuses before it writes anything. The texts that name a
// character, a place or a count are put together in encode_refusal.cpp.
inline constexpr std::u16string_view kThreeAsterisks = TrMark(
    u"The message holds three asterisks in a row, which would end it early.  Please change "
    "them.");
inline constexpr std::u16string_view kTrailingAsterisk = TrMark(
    u"The message ends with an asterisk, which would be lost.  Please remove it or add a "
    "character after it.");

inline constexpr std::u16string_view kImageTooSmall = TrMark(
    u"Image is too small.  Message will not be encoded into it.  Please shorten the message "
    "or increase the picture size.");
inline constexpr std::u16string_view kEncodingCancelled =
    TrMark(u"Encoding Cancelled.  Picture only partially encoded.");
inline constexpr std::u16string_view kEncodingCancelledUnchecked =
    TrMark(u"Encoding Cancelled.  The message was hidden but not checked.");
inline constexpr std::u16string_view kEncodingComplete = TrMark(u"Encoding Complete!");
inline constexpr std::u16string_view kEncodingFailed =
    TrMark(u"Encoding Failed: Integrity Tests Failed");

inline constexpr std::u16string_view kDecodingComplete = TrMark(u"Decoding Complete!");
inline constexpr std::u16string_view kDecodingCancelled = TrMark(
    u"Decoding Cancelled.  Message in picture only partially decoded.  Encoded data was not "
    "damaged.");
inline constexpr std::u16string_view kNoHiddenMessage =
    TrMark(u"No hidden message was found with this keyword.");

// Protected messages.
inline constexpr std::u16string_view kProtectedNotOpened = TrMark(
    u"A protected message is hidden here, but this keyword does not open it, or the "
    "picture was changed.");
inline constexpr std::u16string_view kProtectedDamaged = TrMark(
    u"A protected message is hidden here, but it is damaged: it is cut short, or it asks "
    "for more memory or time than Zarventa gives.");
inline constexpr std::u16string_view kProtectedEncodingCancelled =
    TrMark(u"Encoding Cancelled.  The picture was not changed.");
inline constexpr std::u16string_view kProtectedOutOfMemory =
    TrMark(u"There is not enough memory to derive the protected message's key.");
inline constexpr std::u16string_view kWeakKeyword = TrMark(
    u"This keyword is weak (the default keyword, or shorter than 8 characters): whoever "
    "guesses it reads the protected message.");
// The caption while the key is derived from the keyword, which takes about a second.
inline constexpr std::u16string_view kSealingCaption =
    TrMark(u"Protecting: deriving the key from the keyword...");
inline constexpr std::u16string_view kOpeningCaption =
    TrMark(u"Opening the protected message: deriving the key from the keyword...");

// Follows the message in the picture: Encode appends it, Decode ends where it reads it.
// Each of its characters takes one pixel.
inline constexpr std::u16string_view kTerminator = u"***";

}  // namespace zarventa::texts

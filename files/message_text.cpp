/*
 * Decodes the bytes of a message file into UTF-16 text with CR LF line breaks, and turns such text
 * back to LF breaks. DecodeMessageBytes hands UTF-16 to DecodeUtf16 when the bytes start with a
 * byte-order mark. Otherwise it walks the bytes as UTF-8 and falls back to Windows1252 one byte at
 * a time.
 */
#include "files/message_text.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>

#include "support/utf16.h"

namespace zarventa {
namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five unassigned ones keep their C1 code points.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes 0x80 to 0x9F are looked up in the table; every other byte keeps its own value as the code
// point, so 0xE9 gives U+00E9.
char16_t Windows1252(std::uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        return kWindows1252High[byte - 0x80u];
    }
    return byte;
}

constexpr char16_t kReplacementCharacter = 0xFFFD;

// UTF-16 after its byte-order mark: an unpaired surrogate and an odd last byte become
// U+FFFD; LF, CR LF and a lone CR become CR LF.
std::u16string DecodeUtf16(std::span<const std::uint8_t> bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    // Bytes are paired into units in the mark's order. For example, the little-endian bytes 41 00
    // give the unit 0x0041.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto high = static_cast<char16_t>(bigEndian ? bytes[i] : bytes[i + 1]);
        const auto low = static_cast<char16_t>(bigEndian ? bytes[i + 1] : bytes[i]);
        units += static_cast<char16_t>((high << 8) | low);
    }
    // The loop leaves an odd trailing byte unread, and it stands as one U+FFFD at the end.
    if (bytes.size() % 2 != 0) {
        units += kReplacementCharacter;
    }
    std::u16string text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit == u'\r' || unit == u'\n') {
            text += u"\r\n";
            // A CR directly followed by LF is consumed as a single break, so CR LF stays one CR LF
            // and does not become two.
            if (unit == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n') {
                ++i;
            }
        } else if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            text += unit;
            text += units[++i];
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            text += kReplacementCharacter;
        } else {
            text += unit;
        }
    }
    return text;
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

}  // namespace

std::u16string DecodeMessageBytes(std::span<const std::uint8_t> bytes) {
    if (StartsWith(bytes, {0xFF, 0xFE})) {
        return DecodeUtf16(bytes.subspan(2), false);
    }
    if (StartsWith(bytes, {0xFE, 0xFF})) {
        return DecodeUtf16(bytes.subspan(2), true);
    }
    // The UTF-8 mark is only skipped; the bytes after it still go through the same UTF-8 walk with
    // the Windows-1252 fallback.
    if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) {
        bytes = bytes.subspan(3);
    }
    std::u16string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t byte = bytes[i];
        if (byte == '\r' || byte == '\n') {
            text += u"\r\n";
            i += (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        // When no valid sequence starts here, only this one byte is taken as Windows-1252, and the
        // walk resumes at the next byte.
        if (const auto sequence = Utf8SequenceAt(bytes.subspan(i))) {
            AppendCodePoint(text, sequence->codePoint);
            i += sequence->length;
        } else {
            text += Windows1252(byte);
            ++i;
        }
    }
    return text;
}

std::u16string WithUnixLineBreaks(std::u16string_view text) {
    // The output is never longer than the input, so the buffer is sized to the input and trimmed
    // to where the write pointer stopped. For example, the four units "a\r\nb" give the three
    // units "a\nb".
    std::u16string result(text.size(), u'\0');
    char16_t* out = result.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            *out++ = u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
        } else {
            *out++ = text[i];
        }
    }
    result.resize(static_cast<std::size_t>(out - result.data()));
    return result;
}

}  // namespace zarventa

/*
 * Converts text between UTF-8 bytes and UTF-16 units. Utf8SequenceAt decodes one sequence at the
 * front of a span, and DecodeUtf8 and IsUtf8 walk the bytes with it. DecodeUtf8 turns each byte
 * that starts no valid sequence into U+FFFD and moves on one byte. EncodeUtf8 joins surrogate
 * pairs and writes U+FFFD for an unpaired surrogate, and Utf8Length counts the bytes that
 * EncodeUtf8 writes under the same rules.
 */
#include "codec/utf8_text.h"

namespace zarventa {
namespace {

std::span<const std::uint8_t> Utf8UnitsOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::optional<Utf8Sequence> Utf8SequenceAt(std::span<const std::uint8_t> bytes) {
    // `bytes` must not be empty; each caller here passes a subspan that starts below the size.
    const std::uint8_t lead = bytes[0];
    if (lead < 0x80) {
        return Utf8Sequence{lead, 1};
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t minimum = 0;
    // Leads 0xC0 and 0xC1 could only give overlong two-byte forms, and leads from 0xF5 on start
    // above U+10FFFF, so they fail with the stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the input fails as a whole, so a decoder replaces only its
    // lead and goes on.
    if (bytes.size() < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0u) != 0x80u) {
            return std::nullopt;
        }
        codePoint = (codePoint << 6) | (bytes[i] & 0x3Fu);
    }
    // Overlong forms fail here: E0 80 80 decodes to 0, below the minimum 0x800. Surrogates written
    // as UTF-8 (ED A0 80) fail too.
    if (codePoint < minimum || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint < 0xE000)) {
        return std::nullopt;
    }
    return Utf8Sequence{codePoint, length};
}

void AppendCodePoint(std::u16string& text, char32_t codePoint) {
    if (codePoint < 0x10000) {
        text += static_cast<char16_t>(codePoint);
        return;
    }
    // Example: U+1F600 leaves 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    codePoint -= 0x10000;
    text += static_cast<char16_t>(0xD800 + (codePoint >> 10));
    text += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FFu));
}

std::string EncodeUtf8(std::u16string_view text) {
    // At most three bytes for each UTF-16 unit; written through a pointer, then trimmed.
    std::string bytes(text.size() * 3, '\0');
    char* out = bytes.data();
    const auto put = [&out](char32_t byte) { *out++ = static_cast<char>(byte); };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i];
        if (codePoint < 0x80) {
            put(codePoint);
            continue;
        }
        // Only a high surrogate followed by a low one forms a pair; a pair takes 4 bytes for its 2
        // units, within the 3-per-unit room.
        if (codePoint >= 0xD800 && codePoint < 0xDC00 && i + 1 < text.size() &&
            text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (codePoint >= 0xD800 && codePoint < 0xE000) {
            codePoint = 0xFFFD;
        }
        if (codePoint < 0x800) {
            put(0xC0 | (codePoint >> 6));
        } else if (codePoint < 0x10000) {
            put(0xE0 | (codePoint >> 12));
            put(0x80 | ((codePoint >> 6) & 0x3F));
        } else {
            put(0xF0 | (codePoint >> 18));
            put(0x80 | ((codePoint >> 12) & 0x3F));
            put(0x80 | ((codePoint >> 6) & 0x3F));
        }
        put(0x80 | (codePoint & 0x3F));
    }
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    return bytes;
}

std::u16string DecodeUtf8(std::string_view bytes) {
    const std::span<const std::uint8_t> all = Utf8UnitsOf(bytes);
    std::u16string text;
    // Each byte adds at most one unit: a 4-byte sequence gives 2 units.
    text.reserve(all.size());
    for (std::size_t i = 0; i < all.size();) {
        if (const auto sequence = Utf8SequenceAt(all.subspan(i))) {
            AppendCodePoint(text, sequence->codePoint);
            i += sequence->length;
        } else {
            text += u'\uFFFD';
            ++i;
        }
    }
    return text;
}

std::size_t Utf8Length(std::u16string_view text) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            length += 1;
        } else if (unit < 0x800) {
            length += 2;
        } else if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() &&
                   text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            length += 4;
            ++i;
        } else {
            length += 3;  // U+FFFD for an unpaired surrogate
        }
    }
    return length;
}

// An empty text counts as UTF-8.
bool IsUtf8(std::string_view bytes) {
    const std::span<const std::uint8_t> all = Utf8UnitsOf(bytes);
    for (std::size_t i = 0; i < all.size();) {
        const auto sequence = Utf8SequenceAt(all.subspan(i));
        if (!sequence) {
            return false;
        }
        i += sequence->length;
    }
    return true;
}

}  // namespace zarventa

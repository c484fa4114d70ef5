/*
 * Turns file-name bytes into UTF-16 text and back. Valid UTF-8 becomes its code points, and each
 * byte that starts no valid sequence becomes the lone surrogate 0xDC00 plus that byte.
 * FileNameBytes turns that surrogate back into the byte, so text from FileNameText gives back the
 * same bytes. EscapedFileName instead keeps valid, printable UTF-8 as it is and writes control
 * characters and stray bytes as \n, \t or \xHH.
 */
#include "files/file_name_text.h"

#include <cstdint>

namespace zarventa {
namespace {

// Every byte below 0x80 is a sequence of its own, so escapes fall in 0xDC80 to 0xDCFF, low
// surrogates that valid UTF-8 never decodes to.
constexpr char16_t kEscapeBase = 0xDC00;

// The code point of the valid UTF-8 sequence at the start of `bytes` and its length, or a
// length of 0 when the first byte does not start one.
struct Sequence {
    char32_t codePoint = 0;
    std::size_t length = 0;
};

// Needs a non-empty `bytes`. Overlong forms fail the `smallest` check: C0 AF decodes to 0x2F,
// which is below 0x80, so its length is 0.
Sequence NextSequence(std::string_view bytes) {
    const auto lead = static_cast<std::uint8_t>(bytes[0]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        return {};
    }
    // A sequence cut off by the end fails; only its lead byte is escaped, and the bytes after it
    // are looked at afresh.
    if (bytes.size() < length) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(bytes[i]);
        if ((next & 0xC0) != 0x80) {
            return {};
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < smallest || codePoint > 0x10FFFF || surrogate) {
        return {};
    }
    return {codePoint, length};
}

void AppendUtf16(std::u16string& text, char32_t codePoint) {
    if (codePoint < 0x10000) {
        text += static_cast<char16_t>(codePoint);
        return;
    }
    codePoint -= 0x10000;
    // U+1F600 becomes 0xF600 after the subtraction, then 0xD83D and 0xDE00.
    text += static_cast<char16_t>(0xD800 + (codePoint >> 10));
    text += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

void AppendUtf8(std::string& bytes, char32_t codePoint) {
    if (codePoint < 0x80) {
        bytes += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        bytes += static_cast<char>(0xC0 | (codePoint >> 6));
        bytes += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        bytes += static_cast<char>(0xE0 | (codePoint >> 12));
        bytes += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (codePoint >> 18));
        bytes += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

void AppendEscaped(std::string& text, std::uint8_t byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    text += "\\x";
    text += kHex[byte >> 4];
    text += kHex[byte & 0xF];
}

bool IsControl(char32_t codePoint) {
    // Covers the C0 controls, DEL and the C1 range.
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

}  // namespace

std::u16string FileNameText(std::string_view bytes) {
    std::u16string text;
    while (!bytes.empty()) {
        const Sequence sequence = NextSequence(bytes);
        if (sequence.length == 0) {
            text += static_cast<char16_t>(kEscapeBase + static_cast<std::uint8_t>(bytes[0]));
            bytes.remove_prefix(1);
            continue;
        }
        AppendUtf16(text, sequence.codePoint);
        bytes.remove_prefix(sequence.length);
    }
    return text;
}

std::string FileNameBytes(std::u16string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A high surrogate followed by a low one is recombined into one code point, written as
        // four UTF-8 bytes.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            const char32_t high = unit - 0xD800;
            const char32_t low = text[++i] - 0xDC00;
            AppendUtf8(bytes, 0x10000 + ((high << 10) | low));
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            bytes += static_cast<char>(unit - kEscapeBase);
        } else if (unit >= 0xD800 && unit < 0xE000) {
            AppendUtf8(bytes, 0xFFFD);  // a lone surrogate that stands for no byte
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}

std::string EscapedFileName(std::string_view bytes) {
    std::string text;
    while (!bytes.empty()) {
        const Sequence sequence = NextSequence(bytes);
        // The test runs on the decoded code point, so DEL and C1 controls such as C2 85 are
        // escaped, as well as stray bytes.
        if (sequence.length == 0 || IsControl(sequence.codePoint)) {
            const auto byte = static_cast<std::uint8_t>(bytes[0]);
            if (byte == '\n') {
                text += "\\n";
            } else if (byte == '\t') {
                text += "\\t";
            } else {
                // A C1 control is two bytes of UTF-8: each is written out.
                for (std::size_t i = 0; i < std::max<std::size_t>(1, sequence.length); ++i) {
                    AppendEscaped(text, static_cast<std::uint8_t>(bytes[i]));
                }
            }
            // A stray byte moves on by one, a control by its whole sequence.
            bytes.remove_prefix(std::max<std::size_t>(1, sequence.length));
            continue;
        }
        // Printable sequences are copied as their original bytes.
        text.append(bytes.substr(0, sequence.length));
        bytes.remove_prefix(sequence.length);
    }
    return text;
}

}  // namespace zarventa

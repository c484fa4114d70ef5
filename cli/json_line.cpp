#include "cli/json_line.h"

#include <array>
#include <cstdio>

namespace zarventa::cli {
namespace {

// The length of the valid UTF-8 sequence at the start of `bytes` (no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0.
std::size_t ValidSequenceLength(std::string_view bytes) {
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;  // the range of the second byte
    // C0 and C1 are left out as leads because they would only start overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 the second byte must be at least A0 (no overlong forms); after ED it must be at
        // most 9F, which keeps out the surrogates D800 to DFFF.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After F0 the second byte must be at least 90 (no overlong forms); after F4 it must be at
        // most 8F, so nothing goes past U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size is checked before any continuation byte is read, so a sequence cut off at the end
    // gives 0.
    if (bytes.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

void AppendEscape(std::string& out, unsigned int code) {
    std::array<char, 8> escape{};
    std::snprintf(escape.data(), escape.size(), "\\u%04x", code);
    out += escape.data();
}

}  // namespace

std::string JsonString(std::string_view bytes) {
    std::string out = "\"";
    while (!bytes.empty()) {
        const std::size_t length = ValidSequenceLength(bytes);
        if (length == 0) {
            AppendEscape(out, 0xDC00U + static_cast<unsigned char>(bytes.front()));
            bytes.remove_prefix(1);
            continue;
        }
        const char c = bytes.front();
        if (length > 1) {
            out.append(bytes.substr(0, length));
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            AppendEscape(out, static_cast<unsigned char>(c));
        } else {
            out += c;
        }
        bytes.remove_prefix(length);
    }
    out += '"';
    return out;
}

JsonLine& JsonLine::Add(std::string_view name, std::string_view text) {
    // The first field opens the brace; each later one is preceded by ", ".
    fields_ += fields_.empty() ? "{" : ", ";
    fields_ += JsonString(name) + ": " + JsonString(text);
    return *this;
}

JsonLine& JsonLine::Add(std::string_view name, std::uint64_t number) {
    fields_ += fields_.empty() ? "{" : ", ";
    fields_ += JsonString(name) + ": " + std::to_string(number);
    return *this;
}

std::string JsonLine::Finish() const {
    // An object with no fields comes out as "{}" and a line break.
    return (fields_.empty() ? std::string("{") : fields_) + "}\n";
}

}  // namespace zarventa::cli

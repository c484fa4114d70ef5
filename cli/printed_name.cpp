#include "cli/printed_name.h"

#include <array>
#include <cstdio>

namespace zarventa::cli {

std::string PrintedName(std::string_view name) {
    std::string printed;
    printed.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            printed += "\\\\";
        } else if (c == '\n') {
            printed += "\\n";
        } else if (c == '\r') {
            printed += "\\r";
        } else if (c == '\t') {
            printed += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            std::array<char, 8> escape{};
            std::snprintf(escape.data(), escape.size(), "\\x%02x", byte);
            printed += escape.data();
        } else {
            printed += c;
        }
    }
    return printed;
}

}  // namespace zarventa::cli

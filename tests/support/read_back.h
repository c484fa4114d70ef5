#pragma once

// What a program wrote into a temporary file standing in for one of its streams.

#include <cstdio>
#include <string>

namespace zarventa::test_support {

// The whole file from its start; closes it.
inline std::string ReadBackAndClose(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    std::fclose(file);
    return text;
}

}  // namespace zarventa::test_support

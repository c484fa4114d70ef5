#include "cli/printed_name.h"

#include "files/file_name_text.h"

namespace zarventa::cli {

std::string PrintedName(std::string_view name) {
    // The file layer's escapes, with every backslash of the name itself doubled.
    std::string printed;
    printed.reserve(name.size());
    for (std::size_t start = 0;;) {
        const std::size_t backslash = name.find('\\', start);
        printed += EscapedFileName(name.substr(start, backslash - start));
        if (backslash == std::string_view::npos) {
            return printed;
        }
        printed += "\\\\";
        start = backslash + 1;
    }
}

}  // namespace zarventa::cli

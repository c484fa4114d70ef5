#pragma once

// One JSON object on one line, as --json writes it for each INPUT.

#include <cstdint>
#include <string>
#include <string_view>

namespace zarventa::cli {

// `bytes` as a JSON string. Valid UTF-8 is kept; each byte that is not part of valid
// UTF-8 becomes the lone surrogate U+DC80 + (byte - 0x80), written "\udcXX", so a file
// name that is no UTF-8 still comes out, and its bytes come back exactly (in Python,
// name.encode("utf-8", "surrogateescape")).
std::string JsonString(std::string_view bytes);

class JsonLine {
  public:
    JsonLine& Add(std::string_view name, std::string_view text);
    JsonLine& Add(std::string_view name, std::uint64_t number);
    // The object, ending in a line break.
    std::string Finish() const;

  private:
    std::string fields_;
};

}  // namespace zarventa::cli

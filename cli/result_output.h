#pragma once

// Where decode and capacity write their results: standard output, every write checked,
// or the file of --output, which gets exactly those bytes and is replaced only once they
// are all there.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace zarventa::cli {

class ResultOutput {
  public:
    // Standard output (or what the tests give instead).
    explicit ResultOutput(std::FILE* out) : out_(out) {}
    // The file at `path`, written at Finish when anything was written.
    ResultOutput(std::FILE* out, std::string path) : out_(out), path_(std::move(path)) {}

    void Write(std::string_view bytes);
    bool Failed() const { return failure_.has_value(); }
    // Whether the bytes go to a file rather than to standard output.
    bool ToFile() const { return path_.has_value(); }

    // Flushes standard output, or puts the file in place. Why that or any write failed,
    // as a line for standard error; nothing when all went well.
    std::optional<std::string> Finish();

  private:
    std::FILE* out_;
    std::optional<std::string> path_;
    std::string pending_;  // for the file
    bool wroteAny_ = false;
    std::optional<std::string> failure_;
};

// The line for a failure to write standard output, with the system's reason.
std::string StandardOutputFailure(int error);

}  // namespace zarventa::cli

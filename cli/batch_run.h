#pragma once

// decode and capacity over one INPUT or several: each INPUT gets its result whatever
// happened to the others, and the exit status is the worst of them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/result_output.h"
#include "support/result.h"

namespace zarventa::cli {

enum class InputStatus {
    kFound,      // a message was read, or the capacity measured
    kNone,       // no hidden message was found
    kRefused,    // the keyword or the picture was refused
    kProtected,  // a protected message that the keyword does not open
    kError,      // the file could not be read, or is no picture
};

// What decode or capacity found in one INPUT.
struct InputFound {
    std::string message;  // by decode: UTF-8, LF line breaks (a protected message's
                          // bytes as they were sealed)
    std::optional<std::uint64_t> symbols;  // by capacity
};

// Why nothing was found in one INPUT.
struct InputFailure {
    InputStatus status = InputStatus::kError;  // never kFound
    std::string reason;                        // why, without the file's name
    std::string line;                          // the same for standard error, naming the file
};

using InputResult = Result<InputFound, InputFailure>;

// kFound for a result with a value, else its failure's status.
InputStatus StatusOf(const InputResult& result);

// The exit status for the results: 2 when any file could not be read, else 3 when any
// held no message or was refused, else 0.
int BatchExitStatus(const std::vector<InputStatus>& statuses);

struct BatchOptions {
    bool json = false;
    bool addLineEnd = false;  // one INPUT decoded onto a terminal: end the line
};

// Runs `run` on each INPUT in turn and writes each result as it comes: with one INPUT the
// bare message or number; with several, "NAME: RESULT" lines (see UsageText); with
// --json one JSON object per line. What was not found goes to `err`, unless as JSON.
// Gives the exit status; a failure to write the results ends the run with 2.
int RunBatch(const std::vector<std::string>& inputs,
             const std::function<InputResult(const std::string&)>& run, const BatchOptions& options,
             ResultOutput& out, std::FILE* err);

}  // namespace zarventa::cli

#include "cli/batch_run.h"

#include <algorithm>

#include "cli/cli_run.h"
#include "cli/json_line.h"
#include "cli/printed_name.h"

namespace zarventa::cli {
namespace {

std::string_view StatusName(InputStatus status) {
    switch (status) {
        case InputStatus::kFound:
            return "found";
        case InputStatus::kNone:
            return "none";
        case InputStatus::kRefused:
            return "refused";
        case InputStatus::kProtected:
            return "protected";
        case InputStatus::kError:
            break;
    }
    return "error";
}

std::string AsJson(const std::string& input, const InputResult& result) {
    JsonLine line;
    line.Add("file", input).Add("status", StatusName(StatusOf(result)));
    if (!result.ok()) {
        line.Add("error", result.error.reason);
    } else if (result.value->symbols) {
        line.Add("symbols", *result.value->symbols);
    } else {
        line.Add("message", result.value->message);
    }
    return line.Finish();
}

// The found result itself: the message exactly, or the number on a line of its own.
std::string BareResult(const InputFound& result, bool addLineEnd) {
    if (result.symbols) {
        return std::to_string(*result.symbols) + "\n";
    }
    if (addLineEnd && (result.message.empty() || result.message.back() != '\n')) {
        return result.message + "\n";
    }
    return result.message;
}

// "NAME: RESULT" on one line. A message holds no colon and no backslash, so writing its
// line breaks as "\n" keeps it on the line, and the last colon of the line ends the name.
std::string LabelledResult(const std::string& input, const InputFound& result) {
    std::string text = PrintedName(input) + ": ";
    if (result.symbols) {
        return text + std::to_string(*result.symbols) + "\n";
    }
    for (const char c : result.message) {
        text += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return text + "\n";
}

}  // namespace

InputStatus StatusOf(const InputResult& result) {
    return result.ok() ? InputStatus::kFound : result.error.status;
}

int BatchExitStatus(const std::vector<InputStatus>& statuses) {
    if (std::ranges::find(statuses, InputStatus::kError) != statuses.end()) {
        return kFileError;
    }
    if (std::ranges::any_of(statuses, [](InputStatus s) { return s != InputStatus::kFound; })) {
        return kRefused;
    }
    return kSuccess;
}

int RunBatch(const std::vector<std::string>& inputs,
             const std::function<InputResult(const std::string&)>& run, const BatchOptions& options,
             ResultOutput& out, std::FILE* err) {
    std::vector<InputStatus> statuses;
    const bool several = inputs.size() > 1;
    for (const std::string& input : inputs) {
        const InputResult result = run(input);
        statuses.push_back(StatusOf(result));
        if (options.json) {
            out.Write(AsJson(input, result));
        } else if (!result.ok()) {
            // Results already written come first, as they would in a file.
            std::fflush(nullptr);
            std::fprintf(err, "zarventa-cli: %s\n", result.error.line.c_str());
        } else if (several) {
            out.Write(LabelledResult(input, *result.value));
        } else {
            out.Write(BareResult(*result.value, options.addLineEnd));
        }
        if (out.Failed()) {
            break;  // the rest could not be written either
        }
    }
    if (const auto failure = out.Finish()) {
        std::fprintf(err, "zarventa-cli: %s\n", failure->c_str());
        return kFileError;
    }
    return BatchExitStatus(statuses);
}

}  // namespace zarventa::cli

#pragma once

// The command line of zarventa-cli.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zarventa::cli {

enum class CliCommand { kHelp, kVersion, kEncode, kDecode, kCapacity };

struct CliArguments {
    CliCommand command = CliCommand::kHelp;
    std::optional<std::string> key;
    std::optional<std::string> keyFile;
    std::optional<std::string> message;
    std::optional<std::string> messageFile;
    std::string input;  // the first INPUT
    std::string output;
    std::optional<std::string> outputFile =
        std::nullopt;                                  // --output: decode and capacity write there
    std::optional<std::string> format = std::nullopt;  // --format: encode's OUTPUT format
    bool json = false;                                 // --json: one JSON object per line and INPUT
    bool protect = false;                              // --protect: encode seals the message
    std::vector<std::string> inputs = {};              // every INPUT; when empty, `input` alone
};

// The name that stands for standard input (as INPUT) or standard output (as OUTPUT).
inline constexpr std::string_view kStandardStream = "-";

inline bool IsStandardStream(const std::string& name) {
    return name == kStandardStream;
}

struct ParsedArguments {
    std::optional<CliArguments> arguments;
    std::string error;  // a usage error, when there are no arguments
};

// Parses the arguments that follow the program name.
ParsedArguments ParseCliArguments(std::span<const std::string> args);

std::string UsageText();

}  // namespace zarventa::cli

#pragma once

// The command line of zarventa-cli.

#include <optional>
#include <span>
#include <string>

namespace zarventa::cli {

enum class CliCommand { kHelp, kVersion, kEncode, kDecode, kCapacity };

struct CliArguments {
    CliCommand command = CliCommand::kHelp;
    std::optional<std::string> key;
    std::optional<std::string> keyFile;
    std::optional<std::string> message;
    std::optional<std::string> messageFile;
    std::string input;
    std::string output;
};

struct ParsedArguments {
    std::optional<CliArguments> arguments;
    std::string error;  // a usage error, when there are no arguments
};

// Parses the arguments that follow the program name.
ParsedArguments ParseCliArguments(std::span<const std::string> args);

std::string UsageText();

}  // namespace zarventa::cli

#pragma once

// The command line of the window program:
//   zarventa [PICTURE]        opens the window, and PICTURE in it
//   zarventa -style Fusion    Qt's standard options, handed to Qt
//   zarventa --help | --version
// Parsed before any window or display exists, so that packagers and launchers can ask
// for the help and the version on a machine without a desktop.

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zarventa {

struct ProgramArguments {
    enum class Action { kRun, kHelp, kVersion, kUsageError };

    Action action = Action::kRun;
    // The picture to open at start, as given.
    std::optional<std::string> picture;
    // What is wrong with the command line, for kUsageError.
    std::string error;
    // Qt's standard options with their values, in their order, for QApplication.
    std::vector<std::string> qtOptions = {};
};

// Parses the arguments that follow the program name.
ProgramArguments ParseProgramArguments(std::span<const std::string> args);

// What --help prints.
std::string ProgramHelpText();
// What --version prints.
std::string ProgramVersionText();

}  // namespace zarventa

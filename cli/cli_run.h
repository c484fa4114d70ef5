#pragma once

#include <cstdio>
#include <string>

#include "cli/cli_arguments.h"
#include "commands/protected_envelope.h"
#include "files/other_picture_formats.h"

namespace zarventa::cli {

enum ExitStatus : int {
    kSuccess = 0,
    kUsageError = 1,
    kFileError = 2,
    kRefused = 3,
};

// Where the front end reads and writes; the tests and main() give it the real ones.
struct CliStreams {
    std::FILE* in = stdin;
    std::FILE* out = stdout;
    std::FILE* err = stderr;
    bool progressOnErr = false;  // standard error is a terminal
    bool outIsTerminal = false;  // standard output is a terminal: decode ends its line
    const char* keyFromEnvironment = nullptr;
    std::u16string decimalSeparator = u".";
    // Loads every picture whole, as the window does, even where its file would let the
    // commands read and write single pixels: the tests compare the two ways with it.
    bool wholePictures = false;
    // The readers of pictures other than bitmaps, asked for only when one needs them.
    OtherFormatsSource otherFormats;
    // What a protected message's key costs; tests make it cheap.
    ArgonLimits argonLimits = kDefaultArgonLimits;
};

int RunCli(const CliArguments& arguments, CliStreams& streams);

}  // namespace zarventa::cli

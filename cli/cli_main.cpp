// zarventa-cli: hides a message in a picture and reads it back, from the command line.

#include <unistd.h>

#include <QCoreApplication>
#include <QLocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli_arguments.h"
#include "cli/cli_run.h"
#include "cli/cli_search.h"

int main(int argc, char* argv[]) {
    using namespace zarventa::cli;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "search") {
        QCoreApplication application(argc, argv);
        CliStreams streams;
        return RunSearch(std::span(args).subspan(1), streams);
    }
    const ParsedArguments parsed = ParseCliArguments(args);
    if (!parsed.arguments) {
        std::fprintf(stderr, "zarventa-cli: %s\nTry 'zarventa-cli --help'.\n",
                     parsed.error.c_str());
        return kUsageError;
    }
    // Qt's image readers find their plugins through the application object.
    QCoreApplication application(argc, argv);
    CliStreams streams;
    streams.progressOnErr = isatty(STDERR_FILENO) != 0;
    streams.keyFromEnvironment = std::getenv("ZARVENTA_KEY");
    streams.decimalSeparator = QLocale::system().decimalPoint().toStdU16String();
    return RunCli(*parsed.arguments, streams);
}

// zarventa-cli: hides a message in a picture and reads it back, from the command line.
//
// It links no Qt: bitmaps are read and written by our own code, and Qt's readers of the
// other picture formats come from a module loaded only when a picture needs them, so a
// run on bitmaps starts as quickly as any small tool.

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli_arguments.h"
#include "cli/cli_run.h"
#include "cli/cli_search.h"
#include "cli/picture_module.h"
#include "cli/result_output.h"
#include "files/message_text.h"
#include "translation/translate.h"

namespace {

// The user's decimal separator (LC_ALL, LC_NUMERIC or LANG), for the progress line.
std::u16string DecimalSeparator() {
    const locale_t locale = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        return u".";
    }
    const std::string point = ::nl_langinfo_l(RADIXCHAR, locale);
    ::freelocale(locale);
    const std::u16string decoded = zarventa::DecodeMessageBytes(
        std::span(reinterpret_cast<const std::uint8_t*>(point.data()), point.size()));
    return decoded.empty() ? std::u16string(u".") : decoded;
}

// Standard output's last bytes reach the file only now: a failure there is a failure.
int Finished(int status) {
    errno = 0;
    if (std::fclose(stdout) != 0 && status != zarventa::cli::kFileError) {
        std::fprintf(stderr, "zarventa-cli: %s\n",
                     zarventa::cli::StandardOutputFailure(errno).c_str());
        return zarventa::cli::kFileError;
    }
    return status;
}

// A standard stream that was closed (`>&-`) is held by /dev/null opened the other way,
// so that a file the program opens never takes its number (and never receives what was
// meant for the stream), while a write to it still fails as on a closed stream.
void HoldClosedStandardStreams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int held = ::open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY));
            if (held >= 0 && held != fd) {
                ::close(held);  // a lower number was free: should not happen
            }
        }
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    HoldClosedStandardStreams();
    using namespace zarventa::cli;
    zarventa::StartTranslations(zarventa::CatalogueDirectory(zarventa::RunningProgramDirectory()));
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "search") {
        if (std::find(args.begin(), args.end(), "--json") != args.end()) {
            zarventa::StopTranslations();
        }
        CliStreams streams;
        streams.otherFormats = LoadPictureModule;
        return Finished(RunSearch(std::span(args).subspan(1), streams));
    }
    const ParsedArguments parsed = ParseCliArguments(args);
    if (!parsed.arguments) {
        std::fprintf(stderr, "zarventa-cli: %s\n%s\n", parsed.error.c_str(),
                     zarventa::Tr("Try 'zarventa-cli --help'.").c_str());
        return kUsageError;
    }
    if (parsed.arguments->json) {
        // JSON lines are for scripts: their reasons read the same in every language.
        zarventa::StopTranslations();
    }
    CliStreams streams;
    streams.progressOnErr = isatty(STDERR_FILENO) != 0;
    streams.outIsTerminal = isatty(STDOUT_FILENO) != 0;
    streams.keyFromEnvironment = std::getenv("ZARVENTA_KEY");
    if (parsed.arguments->command == CliCommand::kEncode && streams.progressOnErr) {
        streams.decimalSeparator = DecimalSeparator();
    }
    streams.otherFormats = LoadPictureModule;
    return Finished(RunCli(*parsed.arguments, streams));
}

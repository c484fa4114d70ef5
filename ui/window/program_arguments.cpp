/*
 * Turns the window program's command line into a ProgramArguments, and builds the texts that
 * --help and --version print. ParseProgramArguments walks the arguments once, left to right. Plain
 * words become the single picture, and "--" makes every later word a picture name. --help, -h and
 * --version return at once. Qt's known options are copied into qtOptions with their values, in
 * order. Anything else ends the walk with a translated usage error. The help text is a synopsis,
 * with its second line indented to the width of the translated "Usage:", followed by paragraphs
 * passed through Tr one by one.
 */
#include "ui/window/program_arguments.h"

#include <algorithm>
#include <string_view>

#include "commands/version.h"
#include "translation/text_fill.h"
#include "translation/translate.h"

namespace zarventa {
namespace {

// Builds a result that carries only the error: picture and qtOptions stay empty, so nothing from a
// bad command line is used.
ProgramArguments UsageError(std::string error) {
    ProgramArguments result;
    result.action = ProgramArguments::Action::kUsageError;
    result.error = std::move(error);
    return result;
}

// Qt's standard options, handed to Qt as given (QApplication and QGuiApplication list
// them): those that take a value, either as the next word or after "=", and the flags.
constexpr std::string_view kQtOptionsWithValue[] = {
    "-style",         "-stylesheet", "-platform",        "-platformpluginpath",
    "-platformtheme", "-plugin",     "-qwindowgeometry", "-geometry",
    "-qwindowtitle",  "-title",      "-qwindowicon",     "-icon",
    "-display",       "-session",
};
constexpr std::string_view kQtFlags[] = {"-reverse", "-widgetcount", "-nograb",
                                         "-dograb",  "-sync",        "-testability"};

// The comparison is exact and case-sensitive: "-Style" is not listed, so it ends as an unknown
// option.
bool Listed(std::span<const std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::string ProgramHelpText() {
    // Each paragraph is one text of the catalogue; the synopsis is the same in every
    // language, its second line lined up under the first after the translated "Usage:".
    const std::string usage = Tr("Usage:");
    // Counts the bytes that do not start with the bits 10, that is UTF-8 code points rather than
    // bytes. For example, "Użycie:" is 8 bytes but 7 code points, which gives 7 spaces of indent.
    const auto width = static_cast<std::size_t>(std::ranges::count_if(
        usage, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    std::string text = usage + " zarventa [PICTURE]\n" + std::string(width, ' ') +
                       " zarventa --help | --version\n";
    const char* const paragraphs[] = {
        TrMark(R"(Opens the Zarventa window, which hides a short text message in the pixels of a
picture, with a keyword, and reads it back.)"),
        TrMark(R"(With PICTURE, the window opens that picture as soon as it is shown, as File > Open
would: a Windows bitmap, or a PNG, JPEG or PBM/PGM/PPM picture. A picture that
cannot be opened gets a dialog that says why. A name that starts with "-" follows
"--".)"),
        TrMark(R"(Zarventa saves pictures as PNG (a name ending in .png) or as Windows bitmaps (any
other name); both keep every pixel. Names of JPEG and other lossy formats are
refused, because their compression would destroy the hidden message.)"),
        TrMark(R"(Options:
  --help     print this help and exit
  --version  print the version and exit)"),
        TrMark(
            R"(Qt's standard options, such as -style NAME, -platform NAME and -reverse, are handed
to Qt.)"),
        TrMark(R"(zarventa-cli does the same work from the command line, without a display: see
zarventa-cli --help.)"),
    };
    // Each paragraph goes through Tr here, with a blank line before it and a newline after it.
    for (const char* paragraph : paragraphs) {
        text += "\n" + Tr(paragraph) + "\n";
    }
    return text;
}

std::string ProgramVersionText() {
    return std::string("zarventa ") + kVersion + "\n";
}

ProgramArguments ParseProgramArguments(std::span<const std::string> args) {
    ProgramArguments result;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" has size 1, so it is not an option and is taken as a picture name. After
        // "--", every word, even "--help", is a name.
        const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
        if (!isOption) {
            // An empty word is refused rather than taken as a file to open.
            if (arg.empty()) {
                return UsageError(Tr("the picture's name is empty"));
            }
            // A second name is an error even after "--". For example, "a.png b.png" reports both
            // names.
            if (result.picture) {
                return UsageError(
                    Fill(Tr("only one picture can be opened, but %1 and %2 were given"),
                         {*result.picture, arg}));
            }
            result.picture = arg;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            // Help and version win at once, and a picture or Qt options seen before them are
            // dropped. An error earlier in the line is still returned first: "--bogus --help"
            // gives a usage error.
            return {ProgramArguments::Action::kHelp, std::nullopt, {}};
        } else if (arg == "--version") {
            return {ProgramArguments::Action::kVersion, std::nullopt, {}};
        } else if (const std::string_view name = std::string_view(arg).substr(0, arg.find('='));
                   Listed(kQtOptionsWithValue, name)) {
            // The option word is kept whole, so "-style=Fusion" reaches Qt as one word with its
            // value.
            result.qtOptions.push_back(arg);
            // Without "=", the value is the next word, taken as it is even if it starts with "-"
            // or is "--". For example, "-style Fusion" pushes "-style", then "Fusion", and the
            // loop skips past it.
            if (name.size() == arg.size()) {
                if (i + 1 == args.size()) {
                    return UsageError(Fill(Tr("%1 needs a value"), {arg}));
                }
                result.qtOptions.push_back(args[++i]);
            }
        } else if (Listed(kQtFlags, arg)) {
            result.qtOptions.push_back(arg);
        } else {
            return UsageError(Fill(Tr("unknown option %1"), {arg}));
        }
    }
    // No arguments give kRun with no picture and no Qt options.
    return result;
}

}  // namespace zarventa

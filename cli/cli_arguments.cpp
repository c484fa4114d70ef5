/*
 * Parses the command-line words in two passes. SortWords splits them into flags, valued options
 * stored through member pointers, and operands; --help, --version or a usage error settle the
 * outcome at once, with no command needed. CheckCommand then takes the first operand as the
 * command, refuses options that belong to another command, checks operand counts, and makes sure
 * standard input is claimed no more than once. Every error is a translated text built with Tr and
 * Fill, and UsageText assembles the help from a fixed synopsis and translated paragraphs.
 */
#include "cli/cli_arguments.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "commands/keyword_check.h"
#include "files/message_text.h"
#include "translation/text_fill.h"
#include "translation/translate.h"

namespace zarventa::cli {
namespace {

// A pointer to a member lets one table map each option name to the CliArguments field that holds
// its value.
struct OptionSlot {
    std::string_view name;
    std::optional<std::string> CliArguments::*field;
};

// Only options that take a value are listed; the flags --json and --protect are handled in
// SortWords.
constexpr OptionSlot kOptions[] = {
    {"--key", &CliArguments::key},           {"--key-file", &CliArguments::keyFile},
    {"--message", &CliArguments::message},   {"--message-file", &CliArguments::messageFile},
    {"--output", &CliArguments::outputFile}, {"--format", &CliArguments::format},
};

// Names must match exactly, so an abbreviation such as "--mess" is unknown and gives nullptr.
const OptionSlot* FindOption(std::string_view name) {
    for (const OptionSlot& option : kOptions) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

// A parse with no arguments and only the error text.
ParsedArguments Error(std::string text) {
    return {std::nullopt, std::move(text)};
}

// The words of a command line, sorted.
struct SortedWords {
    // Set when the words decide the outcome at once: --help, --version or a usage error.
    std::optional<ParsedArguments> answer;
    CliArguments options;               // the values of the options
    std::vector<std::string> operands;  // the command's name, then its operands
};

// Stores the value of the option in `arg` ("--key=VALUE", or "--key" and the next word,
// which `next` then points past). Gives the usage error when there is one.
std::optional<std::string> TakeOption(const std::string& arg, std::span<const std::string> args,
                                      std::size_t& next, CliArguments& options) {
    // The name ends at the first '=', so "--key=a=b" gives the value "a=b" and "--key=" gives an
    // empty value.
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const OptionSlot* option = FindOption(name);
    if (!option) {
        // The whole word, value included, is named in the error.
        return Fill(Tr("unknown option %1"), {arg});
    }
    std::string value;
    if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
    } else if (next < args.size()) {
        // The next word is taken whatever it looks like: "--key --json" sets the keyword to
        // "--json".
        value = args[next++];
    } else {
        return Fill(Tr("%1 needs a value"), {name});
    }
    // A second occurrence is refused even when it repeats the same value; its value has already
    // been consumed by then.
    if (options.*(option->field)) {
        return Fill(Tr("%1 is given twice"), {name});
    }
    options.*(option->field) = value;
    return std::nullopt;
}

// Options may stand anywhere among the operands, before or after the command name.
SortedWords SortWords(std::span<const std::string> args) {
    SortedWords words;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size();) {
        const std::string& arg = args[i++];
        // An empty word and a lone "-" (standard input or output) are operands, and so is every
        // word after "--".
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            words.operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--json") {
            words.options.json = true;
        } else if (arg == "--protect") {
            words.options.protect = true;
        } else if (arg == "--help" || arg == "-h" || arg == "--version") {
            words.options.command = arg == "--version" ? CliCommand::kVersion : CliCommand::kHelp;
            // The answer keeps the options sorted so far, such as --json.
            words.answer = ParsedArguments{words.options, {}};
            return words;
        } else if (auto error = TakeOption(arg, args, i, words.options)) {
            words.answer = Error(std::move(*error));
            return words;
        }
    }
    return words;
}

struct CommandSlot {
    std::string_view name;
    CliCommand command;
    std::size_t operands;  // INPUT and OUTPUT, or at least one INPUT (0)
};

// A count of 2 means exactly INPUT and OUTPUT; 0 means one INPUT or more.
constexpr CommandSlot kCommands[] = {
    {"encode", CliCommand::kEncode, 2},
    {"decode", CliCommand::kDecode, 0},
    {"capacity", CliCommand::kCapacity, 0},
};

// What encode's and the readers' own options allow together; empty when all is well.
std::string OptionsError(const CliArguments& result) {
    // The checks run in this order and the first that fails is the one reported, so an option
    // given to the wrong command is reported before a clash such as --key with --key-file.
    const bool encode = result.command == CliCommand::kEncode;
    if (!encode && (result.message || result.messageFile)) {
        return Tr("--message and --message-file belong to encode");
    }
    if (!encode && result.format) {
        return Tr("--format belongs to encode");
    }
    if (!encode && result.protect) {
        return Tr("--protect belongs to encode");
    }
    if (encode && (result.json || result.outputFile)) {
        return Tr("--json and --output belong to decode and capacity");
    }
    if (result.key && result.keyFile) {
        return Tr("give either --key or --key-file, not both");
    }
    if (result.message && result.messageFile) {
        return Tr("give either --message or --message-file, not both");
    }
    return {};
}

// Standard input can be read once: by one INPUT, or by encode's message.
std::string StandardInputError(const CliArguments& result) {
    // Only picture inputs are counted: for encode the list holds INPUT alone, so an OUTPUT of "-"
    // is not counted.
    const auto pictures = std::ranges::count_if(result.inputs, IsStandardStream);
    if (pictures > 1) {
        return Tr("standard input (-) can be read only once");
    }
    // encode reads its message from standard input when no --message is given and --message-file
    // is either missing or "-".
    const bool messageFromInput = result.command == CliCommand::kEncode && !result.message &&
                                  (!result.messageFile || IsStandardStream(*result.messageFile));
    if (pictures == 1 && messageFromInput) {
        return Tr(
            "the message and the picture cannot both come from standard input: give the "
            "message with --message or --message-file");
    }
    // A keyword file of "-" is refused only when a picture or the message already reads standard
    // input.
    if (result.keyFile && IsStandardStream(*result.keyFile) &&
        (pictures == 1 || messageFromInput)) {
        return Tr("the keyword cannot come from standard input with the message or a picture");
    }
    return {};
}

// The command named by the first operand, with the options that belong to it and the
// operands it needs.
ParsedArguments CheckCommand(CliArguments result, std::span<const std::string> operands) {
    if (operands.empty()) {
        return Error(Tr("no command given"));
    }
    const std::string& name = operands.front();
    // The name is compared with each slot's name through the projection; no match gives the end of
    // the table.
    const auto* slot = std::ranges::find(kCommands, name, &CommandSlot::name);
    if (slot == std::end(kCommands)) {
        return Error(Fill(Tr("unknown command %1"), {name}));
    }
    result.command = slot->command;
    // Options are checked before operands, so a wrong option is reported even when operands are
    // also missing.
    if (std::string error = OptionsError(result); !error.empty()) {
        return Error(std::move(error));
    }
    const std::span<const std::string> inputs = operands.subspan(1);
    // encode needs exactly two operands after its name; one or three are both refused.
    if (slot->operands == 2 && inputs.size() != 2) {
        return Error(Tr("encode needs INPUT and OUTPUT"));
    }
    // decode and capacity need at least one INPUT; encode has already been checked for its two.
    if (inputs.empty()) {
        return Error(Fill(Tr("%1 needs INPUT"), {name}));
    }
    // For encode only the first operand is a picture; OUTPUT is kept apart in output.
    const std::span<const std::string> pictures = slot->operands == 2 ? inputs.first(1) : inputs;
    result.inputs.assign(pictures.begin(), pictures.end());
    result.input = inputs[0];
    if (slot->operands == 2) {
        result.output = inputs[1];
    }
    // This check comes last because it counts the pictures stored just above.
    if (std::string error = StandardInputError(result); !error.empty()) {
        return Error(std::move(error));
    }
    return {result, {}};
}

}  // namespace

std::string UsageText() {
    // The commands and options are the same in every language; each paragraph is one
    // text of the catalogue, so that a change to one leaves the others translated.
    const std::string synopsis =
        R"(  zarventa-cli encode [--key KEY | --key-file FILE] [--message TEXT | --message-file FILE]
                      [--format bmp|png] [--protect] INPUT OUTPUT
  zarventa-cli decode [--key KEY | --key-file FILE] [--json] [--output FILE] INPUT...
  zarventa-cli capacity [--key KEY | --key-file FILE] [--json] [--output FILE] INPUT...
  zarventa-cli search [--json] [--all] INPUT...
  zarventa-cli --help | --version
)";
    const char* const paragraphs[] = {
        TrMark(
            R"(Hides a short text message in the pixels of a picture, with a keyword, and reads it back.)"),
        TrMark(R"(  encode    hides the message (from --message, --message-file or standard input)
            exactly as given, a final line break included, in INPUT and writes the
            result to OUTPUT: as PNG when its name ends in .png, else as a 24-bit
            bitmap. A name of a lossy format (.jpg, .jpeg, .webp and the like), whose
            compression would destroy the hidden message, or of another picture
            format (.gif, .tif and the like) is refused before anything is read, with
            exit status 1. An OUTPUT of "-" is written as a bitmap, or as PNG with
            --format png; for a named OUTPUT, --format must agree with its name.
            A message that could not read back as written (a character that cannot be
            hidden, "***" inside, a last "*", more symbols than fit) is refused first.
            OUTPUT is written only when the hidden message reads back exactly; it may
            be INPUT itself.
            --protect seals the message with the keyword first (see below).
  decode    writes the message hidden in INPUT exactly, line breaks as LF, with
            nothing added (on a terminal the line is ended). With a wrong keyword, or
            a picture that holds none, it almost always says that no hidden message
            was found. But a flat area whose every pixel reads "*" (greys such as
            #333333 or #F7F7F7) gives an empty message for any keyword whose walk
            starts in it, and no reader can tell that from a real empty message.
  capacity  prints how many message symbols INPUT holds with the keyword (a line
            break is one symbol). It depends on the keyword as much as on the
            picture: a keyword whose step divides the pixel count reaches far fewer
            pixels. With the default keyword (step 4) a picture of 640 x 480 holds
            76797 symbols, with many others 307197. Try it:
              zarventa-cli capacity --key-file my-key.txt picture.bmp
  search    finds messages hidden in each INPUT without the keyword: it reads the walk
            of every step the keyword could give, exactly as decode would, and scores
            each exact reading by its evidence of writing, in bits: how much more
            likely its pixels (an Encode moves them away from their neighbours) and its
            text (prose, any characters, or a protected envelope) are when written
            than by chance. It lists every reading that counts as written, best first,
            or, when none does, the best five anyway, marked "could be chance"; each
            with its step and a keyword of up to 8 characters that opens it, where one
            is found within two seconds. It says no message was found only when no
            walk reads to a terminator. On pure noise the pixels give no evidence and
            only the text can tell. --json prints one JSON object per line and INPUT,
            every message whole; --all lists every kept reading that could be chance.
            Exit status 3 when an INPUT holds no written message.)"),
        TrMark(
            R"(The keyword is no encryption: anyone with this program finds a hidden message without
it, as search does, in seconds (a 4000 x 3000 photo took about one second of processor
time here). Unless encode is given --protect: then the message's UTF-8 bytes are
encrypted (XChaCha20-Poly1305) with a key that Argon2id derives from the keyword, in
about a second and 256 MiB, and hidden as Base64. Any character can be hidden then, at
4 symbols for every 3 bytes plus 92. It stays secret as long as the keyword is hard to
guess (a warning comes for the default keyword or one shorter than 8 characters); it
does not hide that a message is there, and the picture must stay lossless. decode
opens such a message by itself, in about a second; with a keyword that does not open
it, it writes nothing and exits with status 3 (--json: status "protected"). search
lists it as "protected message (N bytes), needs its keyword".)"),
        TrMark(
            R"(decode and capacity take one INPUT or several; one that fails never stops the others.
With several, each result is one line "INPUT: RESULT", line breaks in a message written
as \n; a message holds no colon, so the line's last colon ends the name (a backslash
in a name is written \\, control characters as \n, \t or \xHH). What is not found
is said on standard error.
  --json         one JSON object per line and INPUT: "file", "status" (found, none,
                 refused, protected or error), then "message" (decode) or "symbols"
                 (capacity), or "error" with the reason. Bytes of a name that are not UTF-8 are
                 written as \udc80 to \udcff (Python gives the name back with
                 name.encode("utf-8", "surrogateescape")).
  --output FILE  writes the results to FILE instead of standard output, exactly; FILE
                 is replaced only once all is written, and not at all when nothing
                 was found.)"),
        TrMark(R"(A picture INPUT of "-" is read from standard input; an OUTPUT of "-" is written to
standard output. The message and the picture cannot both come from standard input.)"),
        TrMark(R"(The keyword comes from --key, else the first line of --key-file, else the
environment variable ZARVENTA_KEY, else the default keyword "%1", which everybody
knows: choose your own. --key is visible to other users of this machine (in the list
of running processes); prefer --key-file or ZARVENTA_KEY.)"),
        TrMark(R"(Message files are UTF-8 (Windows-1252 is understood too), or UTF-16 with its
byte-order mark, at most 16 MiB. A message can hold the letters a-z and A-Z, the
digits, the space, line breaks and ! " $ % ' ( ) * + , - . / = ? @ ^)"),
        TrMark(R"(Exit status: 0 success; 1 usage error, or an OUTPUT name that is refused; 2 a file
that cannot be read or written (standard output too), or that is not a picture; 3 the
keyword, the picture or the message was refused, or no hidden message was found. With
several INPUTs: 2 when any could not be read, else 3 when any held no message or was
refused, else 0.)"),
    };
    std::string text = Tr("Usage:") + "\n" + synopsis;
    for (const char* paragraph : paragraphs) {
        // Each paragraph is translated at run time, and a %1 in it becomes the default keyword in
        // UTF-8; the synopsis stays untranslated.
        text += "\n" + Fill(Tr(paragraph), {EncodeUtf8(kDefaultKeyword)}) + "\n";
    }
    return text;
}

// A settled answer from sorting is returned before any command check, so "--help" alone, with no
// command, succeeds.
ParsedArguments ParseCliArguments(std::span<const std::string> args) {
    SortedWords words = SortWords(args);
    if (words.answer) {
        return std::move(*words.answer);
    }
    return CheckCommand(std::move(words.options), words.operands);
}

}  // namespace zarventa::cli

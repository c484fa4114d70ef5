#include "cli/cli_run.h"

#include <cerrno>
#include <optional>
#include <vector>

#include "cli/batch_run.h"
#include "cli/cli_host.h"
#include "cli/format_option.h"
#include "cli/printed_name.h"
#include "cli/result_output.h"
#include "commands/capacity.h"
#include "commands/decode_command.h"
#include "commands/dialog_texts.h"
#include "commands/encode_command.h"
#include "commands/encode_refusal.h"
#include "commands/keyword_check.h"
#include "commands/protected_commands.h"
#include "commands/version.h"
#include "files/atomic_replace.h"
#include "files/bitmap_copy.h"
#include "files/bitmap_save.h"
#include "files/message_file.h"
#include "files/message_text.h"
#include "files/output_name.h"
#include "files/picture_file_load.h"
#include "files/picture_formats.h"
#include "files/picture_pixels.h"
#include "files/posix_file.h"
#include "support/result.h"
#include "translation/text_fill.h"
#include "translation/translate.h"

namespace zarventa::cli {
namespace {

// An outcome on its way out: the exit status, and the error line when there is one.
struct Failure {
    int status = kSuccess;
    std::string text;
    std::string reason = {};  // the text without the file's name
};

template <typename T>
using OrFailure = Result<T, Failure>;

// How a file is named in a message: standard input and output by those words.
std::string Named(const std::string& path) {
    return IsStandardStream(path) ? Tr("standard input") : PrintedName(path);
}

std::u16string DecodeArgument(const std::string& bytes) {
    return DecodeMessageBytes(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::u16string FirstLine(std::u16string_view text) {
    return std::u16string(text.substr(0, text.find(u'\r')));
}

// What is said when the keyword or the message cannot come from standard input.
struct StandardInputTexts {
    const char* tooLarge;
    const char* unreadable;
};

constexpr StandardInputTexts kKeywordInput{
    TrMark("the keyword on standard input is larger than 16 MiB"),
    TrMark("cannot read the keyword from standard input")};
constexpr StandardInputTexts kMessageInput{
    TrMark("the message on standard input is larger than 16 MiB"),
    TrMark("cannot read the message from standard input")};

OrFailure<std::string> ReadStandardInput(std::FILE* in, const StandardInputTexts& what) {
    std::string bytes;
    char buffer[65536];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        bytes.append(buffer, read);
        if (bytes.size() > kMaxMessageFileBytes) {
            return {std::nullopt, {kFileError, Tr(what.tooLarge)}};
        }
    }
    if (std::ferror(in)) {
        return {std::nullopt, {kFileError, Tr(what.unreadable)}};
    }
    return {std::move(bytes)};
}

// The bytes of a message or key file; "-" is standard input.
OrFailure<std::string> ReadTextFile(const std::string& path, const CliStreams& streams,
                                    const StandardInputTexts& what) {
    if (IsStandardStream(path)) {
        return ReadStandardInput(streams.in, what);
    }
    FileResult<std::string> file = ReadMessageFileRaw(path);
    if (!file) {
        return {std::nullopt,
                {kFileError, Fill(Tr("cannot read %1: %2"), {Named(path), file.error})}};
    }
    return {std::move(*file.value)};
}

OrFailure<std::u16string> ReadKeyword(const CliArguments& arguments, const CliStreams& streams) {
    if (arguments.key) {
        return {FirstLine(DecodeArgument(*arguments.key))};
    }
    if (arguments.keyFile) {
        const OrFailure<std::string> file =
            ReadTextFile(*arguments.keyFile, streams, kKeywordInput);
        if (!file.value) {
            return {std::nullopt, file.error};
        }
        return {FirstLine(DecodeArgument(*file.value))};
    }
    if (streams.keyFromEnvironment) {
        return {FirstLine(DecodeArgument(streams.keyFromEnvironment))};
    }
    return {std::u16string(kDefaultKeyword)};
}

// The message's bytes exactly as given: a final line break is part of it.
OrFailure<std::string> ReadMessage(const CliArguments& arguments, const CliStreams& streams) {
    if (arguments.message) {
        return {*arguments.message};
    }
    if (arguments.messageFile) {
        return ReadTextFile(*arguments.messageFile, streams, kMessageInput);
    }
    return ReadStandardInput(streams.in, kMessageInput);
}

// The input picture: its pixels read from the file where it allows that, else loaded;
// "-" is standard input, always loaded.
OrFailure<PicturePixels> OpenPixels(const std::string& path, PixelsFor purpose,
                                    const CliStreams& streams) {
    if (IsStandardStream(path)) {
        FileResult<LoadedPicture> loaded =
            LoadPictureFromDescriptor(fileno(streams.in), streams.otherFormats);
        if (!loaded) {
            return {std::nullopt,
                    {kFileError,
                     Fill(Tr("cannot read the picture from standard input: %1"), {loaded.error}),
                     loaded.error}};
        }
        return {PicturePixels(std::move(loaded.value->carrier), loaded.value->losses)};
    }
    FileResult<PicturePixels> opened = OpenPicturePixels(
        path, streams.wholePictures ? PixelsFor::kWhole : purpose, streams.otherFormats);
    if (!opened) {
        return {std::nullopt,
                {kFileError, Fill(Tr("cannot open %1: %2"), {Named(path), opened.error}),
                 opened.error}};
    }
    return {std::move(*opened.value)};
}

Failure OutputFailure(const std::string& path, const std::string& error) {
    if (IsStandardStream(path)) {
        return {kFileError, Fill(Tr("cannot write the picture to standard output: %1"), {error})};
    }
    return {kFileError, Fill(Tr("cannot write %1: %2"), {Named(path), error})};
}

// What encode hides: the message's text, or for --protect its bytes, sealed, with a
// stand-in text of the envelope's length for the checks made before the encode.
struct MessageToHide {
    std::u16string text;
    std::optional<std::string> protectedBytes;
};

// The bytes that --protect seals: the message's own when it is UTF-8 (a byte-order mark
// dropped), else the UTF-8 of the text that the file's encoding gives.
std::string ProtectedBytesOf(std::string bytes) {
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    if (std::string_view(bytes).starts_with(kUtf8Mark)) {
        bytes.erase(0, kUtf8Mark.size());
    }
    if (IsUtf8(bytes)) {
        return bytes;
    }
    std::string utf8 = EncodeUtf8(DecodeArgument(bytes));
    WipeText(bytes);
    return utf8;
}

MessageToHide MessageFromBytes(std::string bytes, bool protect) {
    if (!protect) {
        return {DecodeArgument(bytes), std::nullopt};
    }
    std::string sealed = ProtectedBytesOf(std::move(bytes));
    return {std::u16string(EnvelopeSymbols(sealed.size()), u'A'), std::move(sealed)};
}

// Runs the Encode command, with its progress on the terminal when there is one.
EncodeOutcome RunEncode(PixelAccess& pixels, std::u16string keyword, MessageToHide message,
                        CliStreams& streams, std::u16string& dialogText) {
    std::function<void(std::u16string_view)> progress;
    if (streams.progressOnErr) {
        progress = [&streams](std::u16string_view caption) {
            std::fprintf(streams.err, "\r%s\033[K", EncodeUtf8(caption).c_str());
            std::fflush(streams.err);
        };
    }
    CliHost host(pixels, std::move(keyword), std::move(message.text), streams.decimalSeparator,
                 progress);
    const EncodeOutcome outcome =
        message.protectedBytes
            ? ProtectedEncodeCommand(host, *message.protectedBytes, streams.argonLimits)
            : EncodeCommand(host);
    if (message.protectedBytes) {
        WipeText(*message.protectedBytes);
    }
    if (streams.progressOnErr) {
        std::fprintf(streams.err, "\r\033[K");
    }
    dialogText = host.LastDialogText();
    return outcome;
}

// Encode into a copy of the input's file: what the Encode refuses is refused before the
// output is touched, as the whole way refuses it before saving.
Failure EncodeIntoCopy(const CliArguments& arguments, CliStreams& streams, std::u16string keyword,
                       MessageToHide message, const BitmapPixelFile& input) {
    if (const auto refusal = FirstEncodeRefusal(keyword, message.text, input)) {
        return {kRefused, EncodeUtf8(refusal->text)};
    }
    FileResult<std::unique_ptr<BitmapCopy>, BitmapCopy::StartFailure> started =
        BitmapCopy::Start(input, arguments.output);
    if (!started) {
        if (started.error.inputFailed) {
            return {kFileError,
                    Fill(Tr("cannot open %1: %2"), {Named(arguments.input), started.error.text})};
        }
        return OutputFailure(arguments.output, started.error.text);
    }
    BitmapCopy& copy = **started.value;
    std::u16string dialogText;
    const EncodeOutcome outcome =
        RunEncode(copy.Pixels(), std::move(keyword), std::move(message), streams, dialogText);
    if (const auto failure = copy.Failure()) {
        copy.Cancel();
        return OutputFailure(arguments.output, *failure);
    }
    if (outcome != EncodeOutcome::kComplete) {
        copy.Cancel();
        return {kRefused, EncodeUtf8(dialogText)};
    }
    const FileOutcome saved = copy.Commit();
    if (!saved) {
        return OutputFailure(arguments.output, saved.error);
    }
    return {kSuccess, {}};
}

// The format OUTPUT is written in: a file's by its name, as the window saves, with a
// name of a lossy or unwritten format refused; standard output's by --format. A --format
// that a file's name contradicts is refused too. All before anything is read or written.
OrFailure<SavedFormat> ChooseOutput(const CliArguments& arguments) {
    const OutputFormatChoice given = ChooseOutputFormat(arguments.format);
    if (!given) {
        return {std::nullopt, {kUsageError, given.error}};
    }
    if (IsStandardStream(arguments.output)) {
        return {*given.value};
    }
    const FileResult<SavedFormat> byName = OutputFormatForFileName(arguments.output);
    if (!byName) {
        return {std::nullopt,
                {kUsageError,
                 Fill(Tr("will not write %1: %2"), {Named(arguments.output), byName.error})}};
    }
    if (arguments.format && *byName.value != *given.value) {
        return {std::nullopt,
                {kUsageError, Fill(Tr("--format %1 does not match the name of %2: a name ending "
                                      "in %3 is written as PNG, any other as a bitmap"),
                                   {*arguments.format, Named(arguments.output),
                                    "." + std::string(SavedExtension(SavedFormat::kPng))})}};
    }
    return {*byName.value};
}

// Writes the encoded picture to OUTPUT, or to standard output for "-": a bitmap without
// Qt, any other format through the picture module.
Failure SaveOutput(const CarrierImage& carrier, const std::string& output, SavedFormat format,
                   CliStreams& streams) {
    const bool needsModule = format != SavedFormat::kBitmap;
    const OtherFormatsLookup module =
        needsModule && streams.otherFormats ? streams.otherFormats() : OtherFormatsLookup{};
    const OtherPictureFormats* const writers = module ? *module.value : nullptr;
    if (needsModule && writers == nullptr) {
        // The lookup says what cannot be read; the reason in brackets holds for writing.
        const std::string_view name = WrittenFormat(format).name;
        const std::size_t open = module.error.find(" (");
        if (open == std::string::npos || !module.error.ends_with(')')) {
            return OutputFailure(output, Fill(Tr("%1 cannot be written here"), {name}));
        }
        const std::string why = module.error.substr(open + 2, module.error.size() - open - 3);
        return OutputFailure(output, Fill(Tr("%1 cannot be written here (%2)"), {name, why}));
    }
    if (!IsStandardStream(output)) {
        const FileOutcome saved =
            needsModule ? writers->Save(carrier, format, output) : SaveBitmapFile(carrier, output);
        return saved ? Failure{kSuccess, {}} : OutputFailure(output, saved.error);
    }
    if (std::fflush(streams.out) != 0) {
        return OutputFailure(output, CannotWriteText(errno));
    }
    const int fd = fileno(streams.out);
    const FileOutcome written =
        needsModule ? writers->Write(carrier, format, fd) : WriteBitmapTo(carrier, fd);
    return written ? Failure{kSuccess, {}} : OutputFailure(output, written.error);
}

Failure Encode(const CliArguments& arguments, CliStreams& streams, std::u16string keyword) {
    const OrFailure<SavedFormat> format = ChooseOutput(arguments);
    if (!format.value) {
        return format.error;
    }
    if (IsStandardStream(arguments.output) && streams.outIsTerminal) {
        return {kUsageError,
                Tr("standard output is a terminal: give OUTPUT a file name, or redirect it")};
    }
    OrFailure<std::string> bytes = ReadMessage(arguments, streams);
    if (!bytes.value) {
        return bytes.error;
    }
    if (arguments.protect && IsWeakKeyword(keyword)) {
        const std::string warning = Fill(Tr("warning: %1"), {EncodeUtf8(Tr(texts::kWeakKeyword))});
        std::fprintf(streams.err, "zarventa-cli: %s\n", warning.c_str());
    }
    OrFailure<MessageToHide> message = {
        MessageFromBytes(std::move(*bytes.value), arguments.protect)};
    // Only a bitmap output can be a copy of a bitmap input.
    const PixelsFor purpose =
        *format.value == SavedFormat::kBitmap ? PixelsFor::kCopying : PixelsFor::kWhole;
    OrFailure<PicturePixels> input = OpenPixels(arguments.input, purpose, streams);
    if (!input.value) {
        return input.error;
    }
    if (const BitmapPixelFile* file = input.value->File()) {
        // Each pixel of the walk costs a write and two reads in the copy: a message long
        // against the picture is hidden faster in the whole picture loaded. A stream gets
        // the whole picture written at the end.
        const std::uint64_t symbols = message.value->text.size() + texts::kTerminator.size();
        if (symbols <= file->SinglePixelsWorthReading() && !IsStandardStream(arguments.output)) {
            return EncodeIntoCopy(arguments, streams, std::move(keyword), std::move(*message.value),
                                  *file);
        }
        input = OpenPixels(arguments.input, PixelsFor::kWhole, streams);
        if (!input.value) {
            return input.error;
        }
    }
    std::u16string dialogText;
    const EncodeOutcome outcome = RunEncode(input.value->Pixels(), std::move(keyword),
                                            std::move(*message.value), streams, dialogText);
    if (outcome != EncodeOutcome::kComplete) {
        return {kRefused, EncodeUtf8(dialogText)};
    }
    Failure saved = SaveOutput(*input.value->Loaded(), arguments.output, *format.value, streams);
    if (saved.status == kSuccess) {
        // Said once, beside the output and never in it.
        if (const std::string drops = SavingDropsText(input.value->Losses()); !drops.empty()) {
            std::fprintf(streams.err, "zarventa-cli: %s: %s\n", Named(arguments.output).c_str(),
                         drops.c_str());
        }
    }
    return saved;
}

InputResult NotFound(InputStatus status, std::string reason, const std::string& input,
                     bool several) {
    std::string line =
        several && status != InputStatus::kError ? Named(input) + ": " + reason : reason;
    return InputResult::Failed({status, std::move(reason), std::move(line)});
}

// The outcome of one INPUT that could not be opened or read.
InputResult FileError(const Failure& failure, std::string reason) {
    return InputResult::Failed({InputStatus::kError, std::move(reason), failure.text});
}

// Opens one INPUT for decode or capacity, or says why not.
OrFailure<PicturePixels> OpenInput(const std::string& input, const CliStreams& streams,
                                   InputResult& failed) {
    OrFailure<PicturePixels> opened = OpenPixels(input, PixelsFor::kReading, streams);
    if (!opened.value) {
        failed = FileError(opened.error, opened.error.reason);
    }
    return opened;
}

InputResult DecodeOne(const std::string& input, const std::u16string& keyword,
                      const CliStreams& streams, bool several) {
    InputResult failed;
    OrFailure<PicturePixels> opened = OpenInput(input, streams, failed);
    if (!opened.value) {
        return failed;
    }
    CliHost host(opened.value->Pixels(), keyword, {}, streams.decimalSeparator);
    const DecodeOutcome outcome = DecodeCommand(host);
    if (const auto failure = opened.value->Failure()) {
        return FileError({kFileError, Fill(Tr("cannot open %1: %2"), {Named(input), *failure})},
                         *failure);
    }
    if (outcome == DecodeOutcome::kProtectedOpened) {
        // Exactly the bytes that were sealed, line breaks as they were.
        return InputResult{InputFound{EncodeUtf8(host.MessageText()), std::nullopt}, {}};
    }
    if (outcome != DecodeOutcome::kTerminatorFound) {
        const InputStatus status = outcome == DecodeOutcome::kNoMessage ? InputStatus::kNone
                                   : outcome == DecodeOutcome::kProtectedUnopened
                                       ? InputStatus::kProtected
                                       : InputStatus::kRefused;
        return NotFound(status, EncodeUtf8(host.LastDialogText()), input, several);
    }
    return InputResult{InputFound{EncodeUtf8(WithUnixLineBreaks(host.MessageText())), std::nullopt},
                       {}};
}

InputResult CapacityOne(const std::string& input, const std::u16string& keyword,
                        const CliStreams& streams, bool several) {
    InputResult failed;
    OrFailure<PicturePixels> opened = OpenInput(input, streams, failed);
    if (!opened.value) {
        return failed;
    }
    const SymbolCapacity capacity = MessageCapacity(keyword, opened.value->Pixels());
    if (!capacity.symbols) {
        return NotFound(InputStatus::kRefused, EncodeUtf8(capacity.refusal), input, several);
    }
    return InputResult{InputFound{{}, capacity.symbols}, {}};
}

int ReadEach(const CliArguments& arguments, CliStreams& streams, const std::u16string& keyword) {
    std::optional<ResultOutput> out;
    const bool toFile = arguments.outputFile && !IsStandardStream(*arguments.outputFile);
    if (toFile) {
        out.emplace(streams.out, *arguments.outputFile);
    } else {
        out.emplace(streams.out);
    }
    const std::vector<std::string> inputs =
        arguments.inputs.empty() ? std::vector<std::string>{arguments.input} : arguments.inputs;
    const bool several = inputs.size() > 1;
    const bool decode = arguments.command == CliCommand::kDecode;
    BatchOptions options;
    options.json = arguments.json;
    options.addLineEnd = decode && !toFile && streams.outIsTerminal;
    const auto run = [&](const std::string& input) {
        return decode ? DecodeOne(input, keyword, streams, several)
                      : CapacityOne(input, keyword, streams, several);
    };
    return RunBatch(inputs, run, options, *out, streams.err);
}

// Writes a text that the program gives without a command (--help, --version).
int WriteText(const std::string& text, CliStreams& streams) {
    ResultOutput out(streams.out);
    out.Write(text);
    if (const auto failure = out.Finish()) {
        std::fprintf(streams.err, "zarventa-cli: %s\n", failure->c_str());
        return kFileError;
    }
    return kSuccess;
}

}  // namespace

int RunCli(const CliArguments& arguments, CliStreams& streams) {
    if (arguments.command == CliCommand::kHelp) {
        return WriteText(UsageText(), streams);
    }
    if (arguments.command == CliCommand::kVersion) {
        return WriteText(std::string("zarventa-cli ") + kVersion + "\n", streams);
    }
    OrFailure<std::u16string> keyword = ReadKeyword(arguments, streams);
    Failure result = keyword.error;
    if (keyword.value) {
        if (arguments.command != CliCommand::kEncode) {
            return ReadEach(arguments, streams, *keyword.value);
        }
        result = Encode(arguments, streams, std::move(*keyword.value));
    }
    if (result.status != kSuccess) {
        std::fprintf(streams.err, "zarventa-cli: %s\n", result.text.c_str());
    }
    return result.status;
}

}  // namespace zarventa::cli

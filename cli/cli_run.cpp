#include "cli/cli_run.h"

#include <QString>
#include <cinttypes>
#include <vector>

#include "cli/cli_host.h"
#include "commands/capacity.h"
#include "commands/decode_command.h"
#include "commands/dialog_texts.h"
#include "commands/encode_command.h"
#include "commands/encode_refusal.h"
#include "commands/keyword_step.h"
#include "commands/version.h"
#include "files/bitmap_copy.h"
#include "files/bitmap_save.h"
#include "files/file_name_text.h"
#include "files/message_file.h"
#include "files/message_text.h"
#include "files/output_format.h"
#include "files/picture_file.h"
#include "files/picture_pixels.h"
#include "files/qt_file_name.h"

namespace zarventa::cli {
namespace {

// An outcome on its way out: the exit status, and the error line when there is one.
struct Failure {
    int status;
    std::string text;
};

template <typename T>
struct OrFailure {
    std::optional<T> value;
    Failure failure{kSuccess, {}};
};

std::u16string DecodeArgument(const std::string& bytes) {
    return DecodeMessageBytes(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::u16string FirstLine(std::u16string_view text) {
    return std::u16string(text.substr(0, text.find(u'\r')));
}

OrFailure<std::u16string> ReadKeyword(const CliArguments& arguments, const CliStreams& streams) {
    if (arguments.key) {
        return {FirstLine(DecodeArgument(*arguments.key))};
    }
    if (arguments.keyFile) {
        const MessageFileResult file = ReadMessageFileBytes(*arguments.keyFile);
        if (!file.text) {
            return {std::nullopt,
                    {kFileError,
                     "cannot read " + EscapedFileName(*arguments.keyFile) + ": " + file.error}};
        }
        return {FirstLine(*file.text)};
    }
    if (streams.keyFromEnvironment) {
        return {FirstLine(DecodeArgument(streams.keyFromEnvironment))};
    }
    return {std::u16string(kDefaultKeyword)};
}

OrFailure<std::u16string> ReadStandardInput(std::FILE* in) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + read);
        if (bytes.size() > kMaxMessageFileBytes) {
            return {std::nullopt,
                    {kFileError, "the message on standard input is larger than 16 MiB"}};
        }
    }
    if (std::ferror(in)) {
        return {std::nullopt, {kFileError, "cannot read the message from standard input"}};
    }
    return {DecodeMessageBytes(bytes)};
}

OrFailure<std::u16string> ReadMessage(const CliArguments& arguments, const CliStreams& streams) {
    if (arguments.message) {
        return {DecodeArgument(*arguments.message)};
    }
    if (arguments.messageFile) {
        const MessageFileResult file = ReadMessageFileBytes(*arguments.messageFile);
        if (!file.text) {
            return {std::nullopt,
                    {kFileError,
                     "cannot read " + EscapedFileName(*arguments.messageFile) + ": " + file.error}};
        }
        return {*file.text};
    }
    return ReadStandardInput(streams.in);
}

// The input picture: its pixels read from the file where it allows that, else loaded.
OrFailure<PicturePixels> OpenPixels(const std::string& path, PixelsFor purpose) {
    PicturePixelsResult opened = OpenPicturePixelsFile(path, purpose);
    if (!opened.pixels) {
        return {std::nullopt,
                {kFileError,
                 "cannot open " + EscapedFileName(path) + ": " + opened.error.toStdString()}};
    }
    return {std::move(*opened.pixels)};
}

// A pixel that could not be read from the input file, which makes any outcome void.
std::optional<Failure> InputFailure(const PicturePixels& pixels, const std::string& path) {
    if (const auto failure = pixels.Failure()) {
        return Failure{kFileError,
                       "cannot open " + EscapedFileName(path) + ": " + failure->toStdString()};
    }
    return std::nullopt;
}

Failure OutputFailure(const std::string& path, const QString& error) {
    return {kFileError, "cannot write " + EscapedFileName(path) + ": " + error.toStdString()};
}

Failure Refusal(const CliHost& host) {
    return {kRefused, EncodeUtf8(host.LastDialogText())};
}

// Runs the Encode command, with its progress on the terminal when there is one.
EncodeOutcome RunEncode(PixelAccess& pixels, std::u16string keyword, std::u16string message,
                        CliStreams& streams, std::u16string& dialogText) {
    std::function<void(std::u16string_view)> progress;
    if (streams.progressOnErr) {
        progress = [&streams](std::u16string_view caption) {
            std::fprintf(streams.err, "\r%s\033[K", EncodeUtf8(caption).c_str());
            std::fflush(streams.err);
        };
    }
    CliHost host(pixels, std::move(keyword), std::move(message), streams.decimalSeparator,
                 progress);
    const EncodeOutcome outcome = EncodeCommand(host);
    if (streams.progressOnErr) {
        std::fprintf(streams.err, "\r\033[K");
    }
    dialogText = host.LastDialogText();
    return outcome;
}

// Encode into a copy of the input's file: what the Encode refuses is refused before the
// output is touched, as the whole way refuses it before saving.
Failure EncodeIntoCopy(const CliArguments& arguments, CliStreams& streams, std::u16string keyword,
                       std::u16string message, const BitmapPixelFile& input) {
    if (const auto refusal = FirstEncodeRefusal(keyword, message, input)) {
        return {kRefused, EncodeUtf8(refusal->text)};
    }
    BitmapCopy::StartResult started = BitmapCopy::StartFile(input, arguments.output);
    if (!started.copy) {
        if (started.inputFailed) {
            return {kFileError, "cannot open " + EscapedFileName(arguments.input) + ": " +
                                    started.error.toStdString()};
        }
        return OutputFailure(arguments.output, started.error);
    }
    BitmapCopy& copy = *started.copy;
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
    const PictureSaveResult saved = copy.Commit();
    if (!saved.saved) {
        return OutputFailure(arguments.output, saved.error);
    }
    return {kSuccess, {}};
}

Failure Encode(const CliArguments& arguments, CliStreams& streams, std::u16string keyword) {
    // A name of a format that would lose the message, or that is not written, is refused
    // before anything is read or written.
    const OutputFormatChoice output = OutputFormatForName(FileNameQString(arguments.output));
    if (!output.format) {
        return {kUsageError,
                "will not write " + arguments.output + ": " + output.refusal.toStdString()};
    }
    OrFailure<std::u16string> message = ReadMessage(arguments, streams);
    if (!message.value) {
        return message.failure;
    }
    // Only a bitmap output can be a copy of a bitmap input.
    const bool copying = !streams.wholePictures && *output.format == SavedFormat::kBitmap;
    OrFailure<PicturePixels> input =
        OpenPixels(arguments.input, copying ? PixelsFor::kCopying : PixelsFor::kWhole);
    if (!input.value) {
        return input.failure;
    }
    if (const BitmapPixelFile* file = input.value->File()) {
        // Each pixel of the walk costs a write and two reads in the copy: a message long
        // against the picture is hidden faster in the whole picture loaded.
        const std::uint64_t symbols = message.value->size() + texts::kTerminator.size();
        if (symbols <= file->SinglePixelsWorthReading()) {
            return EncodeIntoCopy(arguments, streams, std::move(keyword), std::move(*message.value),
                                  *file);
        }
        input = OpenPixels(arguments.input, PixelsFor::kWhole);
        if (!input.value) {
            return input.failure;
        }
    }
    std::u16string dialogText;
    const EncodeOutcome outcome = RunEncode(input.value->Pixels(), std::move(keyword),
                                            std::move(*message.value), streams, dialogText);
    if (outcome != EncodeOutcome::kComplete) {
        return {kRefused, EncodeUtf8(dialogText)};
    }
    const PictureSaveResult saved =
        SavePicture(*input.value->Loaded(), FileNameQString(arguments.output));
    if (!saved.saved) {
        return OutputFailure(arguments.output, saved.error);
    }
    return {kSuccess, {}};
}

Failure Decode(const CliArguments& arguments, CliStreams& streams, std::u16string keyword) {
    OrFailure<PicturePixels> input = OpenPixels(
        arguments.input, streams.wholePictures ? PixelsFor::kWhole : PixelsFor::kReading);
    if (!input.value) {
        return input.failure;
    }
    CliHost host(input.value->Pixels(), std::move(keyword), {}, streams.decimalSeparator);
    const DecodeOutcome outcome = DecodeCommand(host);
    if (auto failure = InputFailure(*input.value, arguments.input)) {
        return *failure;
    }
    if (outcome != DecodeOutcome::kTerminatorFound) {
        return Refusal(host);
    }
    const std::string text = EncodeUtf8(WithUnixLineBreaks(host.MessageText())) + "\n";
    std::fwrite(text.data(), 1, text.size(), streams.out);
    return {kSuccess, {}};
}

Failure Capacity(const CliArguments& arguments, CliStreams& streams,
                 const std::u16string& keyword) {
    OrFailure<PicturePixels> input = OpenPixels(
        arguments.input, streams.wholePictures ? PixelsFor::kWhole : PixelsFor::kReading);
    if (!input.value) {
        return input.failure;
    }
    const SymbolCapacity capacity = MessageCapacity(keyword, input.value->Pixels());
    if (!capacity.symbols) {
        return {kRefused, EncodeUtf8(capacity.refusal)};
    }
    std::fprintf(streams.out, "%" PRIu64 "\n", *capacity.symbols);
    return {kSuccess, {}};
}

}  // namespace

int RunCli(const CliArguments& arguments, CliStreams& streams) {
    if (arguments.command == CliCommand::kHelp) {
        std::fputs(UsageText().c_str(), streams.out);
        return kSuccess;
    }
    if (arguments.command == CliCommand::kVersion) {
        std::fprintf(streams.out, "zarventa-cli %s\n", kVersion);
        return kSuccess;
    }
    OrFailure<std::u16string> keyword = ReadKeyword(arguments, streams);
    Failure result = keyword.failure;
    if (keyword.value) {
        switch (arguments.command) {
            case CliCommand::kEncode:
                result = Encode(arguments, streams, std::move(*keyword.value));
                break;
            case CliCommand::kDecode:
                result = Decode(arguments, streams, std::move(*keyword.value));
                break;
            default:
                result = Capacity(arguments, streams, *keyword.value);
                break;
        }
    }
    if (result.status != kSuccess) {
        std::fprintf(streams.err, "zarventa-cli: %s\n", result.text.c_str());
    }
    return result.status;
}

}  // namespace zarventa::cli

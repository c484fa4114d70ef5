#include "cli/cli_run.h"

#include <QString>
#include <cinttypes>
#include <vector>

#include "cli/cli_host.h"
#include "commands/capacity.h"
#include "commands/decode_command.h"
#include "commands/encode_command.h"
#include "commands/keyword_step.h"
#include "commands/version.h"
#include "files/message_file.h"
#include "files/message_text.h"
#include "files/picture_file.h"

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
        const MessageFileResult file = ReadMessageFile(QString::fromLocal8Bit(*arguments.keyFile));
        if (!file.text) {
            return {std::nullopt,
                    {kFileError, "cannot read " + *arguments.keyFile + ": " + file.error}};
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
        const MessageFileResult file =
            ReadMessageFile(QString::fromLocal8Bit(*arguments.messageFile));
        if (!file.text) {
            return {std::nullopt,
                    {kFileError, "cannot read " + *arguments.messageFile + ": " + file.error}};
        }
        return {*file.text};
    }
    return ReadStandardInput(streams.in);
}

OrFailure<CarrierImage> LoadCarrier(const std::string& path) {
    PictureLoadResult loaded = LoadPicture(QString::fromLocal8Bit(path));
    if (!loaded.carrier) {
        return {std::nullopt,
                {kFileError, "cannot open " + path + ": " + loaded.error.toStdString()}};
    }
    return {std::move(*loaded.carrier)};
}

Failure Refusal(const CliHost& host) {
    return {kRefused, EncodeUtf8(host.LastDialogText())};
}

Failure Encode(const CliArguments& arguments, CliStreams& streams, std::u16string keyword) {
    OrFailure<std::u16string> message = ReadMessage(arguments, streams);
    if (!message.value) {
        return message.failure;
    }
    OrFailure<CarrierImage> carrier = LoadCarrier(arguments.input);
    if (!carrier.value) {
        return carrier.failure;
    }
    std::function<void(std::u16string_view)> progress;
    if (streams.progressOnErr) {
        progress = [&streams](std::u16string_view caption) {
            std::fprintf(streams.err, "\r%s\033[K", EncodeUtf8(caption).c_str());
            std::fflush(streams.err);
        };
    }
    CliHost host(std::move(*carrier.value), std::move(keyword), std::move(*message.value),
                 streams.decimalSeparator, progress);
    const EncodeOutcome outcome = EncodeCommand(host);
    if (streams.progressOnErr) {
        std::fprintf(streams.err, "\r\033[K");
    }
    if (outcome != EncodeOutcome::kComplete) {
        return Refusal(host);
    }
    const PictureSaveResult saved =
        SaveBitmap(host.Carrier(), QString::fromLocal8Bit(arguments.output));
    if (!saved.saved) {
        return {kFileError, "cannot write " + arguments.output + ": " + saved.error.toStdString()};
    }
    return {kSuccess, {}};
}

Failure Decode(const CliArguments& arguments, CliStreams& streams, std::u16string keyword) {
    OrFailure<CarrierImage> carrier = LoadCarrier(arguments.input);
    if (!carrier.value) {
        return carrier.failure;
    }
    CliHost host(std::move(*carrier.value), std::move(keyword), {}, streams.decimalSeparator);
    if (DecodeCommand(host) != DecodeOutcome::kTerminatorFound) {
        return Refusal(host);
    }
    const std::string text = EncodeUtf8(WithUnixLineBreaks(host.MessageText())) + "\n";
    std::fwrite(text.data(), 1, text.size(), streams.out);
    return {kSuccess, {}};
}

Failure Capacity(const CliArguments& arguments, CliStreams& streams,
                 const std::u16string& keyword) {
    OrFailure<CarrierImage> carrier = LoadCarrier(arguments.input);
    if (!carrier.value) {
        return carrier.failure;
    }
    const SymbolCapacity capacity = MessageCapacity(keyword, *carrier.value);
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

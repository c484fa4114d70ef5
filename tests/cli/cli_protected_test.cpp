// encode --protect and the decode of what it hid, run in the process with cheap key
// derivations: the message's bytes come back exactly, a keyword of the same step is told
// apart, and the exit status and JSON say what was found.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "codec/testing/noisy_carrier.h"
#include "commands/capacity.h"
#include "commands/dialog_texts.h"
#include "commands/protected_commands.h"
#include "files/bitmap_save.h"
#include "files/message_text.h"
#include "tests/support/read_back.h"
#include "tests/support/test_files.h"

namespace zarventa {
namespace {

using cli::CliArguments;
using cli::CliCommand;

struct CliOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

class CliProtected : public ::testing::Test {
  protected:
    // Every test starts from picture.bmp, saved here from the noisy carrier; Encode reads it and
    // writes out.bmp, which Decode reads, so within a test each Encode must come before the Decode
    // that checks it.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(SaveBitmapFile(carrier_, Path("picture.bmp")));
    }

    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

    // Runs RunCli inside this process, with temporary files standing in for its output and error
    // streams, and returns both as text. Encode and Decode runs both come through here, so they
    // share the same argonLimits and a message hidden here is opened with the same derivation
    // settings. whole picks loading the picture whole instead of the pixel path.
    CliOutcome Cli(const CliArguments& arguments, bool whole = false) const {
        cli::CliStreams streams;
        streams.out = std::tmpfile();
        streams.err = std::tmpfile();
        streams.wholePictures = whole;
        streams.argonLimits = {1, 8};
        CliOutcome run;
        run.status = cli::RunCli(arguments, streams);
        run.out = test_support::ReadBackAndClose(streams.out);
        run.err = test_support::ReadBackAndClose(streams.err);
        return run;
    }

    // Overwrites message.txt with the given bytes on each call and encodes it with protect set,
    // from picture.bmp into out.bmp, so each call replaces the previous hidden message.
    CliOutcome Encode(const std::string& message, const std::string& key,
                      bool whole = false) const {
        test_support::WriteFile(QString::fromStdString(Path("message.txt")),
                                QByteArray::fromStdString(message));
        CliArguments arguments;
        arguments.command = CliCommand::kEncode;
        arguments.key = key;
        arguments.messageFile = Path("message.txt");
        arguments.protect = true;
        arguments.input = Path("picture.bmp");
        arguments.output = Path("out.bmp");
        arguments.inputs = {arguments.input};
        return Cli(arguments, whole);
    }

    // Always reads out.bmp, so it sees whatever the last Encode wrote; json asks for the JSON
    // report instead of the bare message.
    CliOutcome Decode(const std::string& key, bool json = false) const {
        CliArguments arguments;
        arguments.command = CliCommand::kDecode;
        arguments.key = key;
        arguments.json = json;
        arguments.input = Path("out.bmp");
        arguments.inputs = {arguments.input};
        return Cli(arguments);
    }

    // A 120 by 90 noisy carrier, built as a member initialiser and so ready before SetUp saves it.
    CarrierImage carrier_ = test_support::NoisyCarrier(120, 90);
    QTemporaryDir dir_;
};

// Shared keyword; the wrong keyword tried below, "TamiQRSa", keeps its first four letters and its
// last one.
constexpr const char* kKey = "TamiXYZa";

TEST_F(CliProtected, EveryMessageComesBackByteForByte) {
    // fit is kKey's capacity on this carrier in symbols, and EnvelopeMessageBytesFor turns it into
    // the longest message in bytes. A message of exactly that many bytes fills the walk, and one
    // byte more must be refused.
    const std::uint64_t fit = *MessageCapacity(u"TamiXYZa", carrier_).symbols;
    // Plain ASCII, two-, three- and four-byte UTF-8 sequences, a tab, CRLF and LF line ends, the
    // empty message and a full-capacity one, each of which must come back unchanged.
    const std::vector<std::string> messages = {
        "Meet me at noon.",
        "caf\xC3\xA9 \xC3\xA0 bient\xC3\xB4t",
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
        "\xF0\x9F\x8E\x89 party",
        "tab\there",
        "two\r\nlines\r\n",
        "lf\nonly\n",
        "",
        std::string(*EnvelopeMessageBytesFor(fit), 'f'),  // fills the walk
    };
    for (const bool whole : {false, true}) {
        for (const std::string& message : messages) {
            SCOPED_TRACE(message + (whole ? " (whole picture)" : " (in a copy)"));
            const CliOutcome encoded = Encode(message, kKey, whole);
            // ASSERT rather than EXPECT, so that a failed encode never goes on to decode an
            // out.bmp left by the previous message.
            ASSERT_EQ(encoded.status, cli::kSuccess) << encoded.err;
            // Nothing on the error stream: kKey draws no weak-keyword warning, unlike the
            // five-letter keyword below.
            EXPECT_EQ(encoded.err, "");
            const CliOutcome decoded = Decode(kKey);
            EXPECT_EQ(decoded.status, cli::kSuccess) << decoded.err;
            EXPECT_EQ(decoded.out, message);
        }
    }
    const CliOutcome tooLong = Encode(std::string(*EnvelopeMessageBytesFor(fit) + 1, 'f'), kKey);
    EXPECT_EQ(tooLong.status, cli::kRefused);
}

TEST_F(CliProtected, AKeywordOfTheSameStepIsToldApart) {
    ASSERT_EQ(Encode("the secret", kKey).status, cli::kSuccess);
    // A wrong keyword must be refused, print nothing to the output stream and give exactly one
    // error line with the not-opened text.
    const CliOutcome wrong = Decode("TamiQRSa");
    EXPECT_EQ(wrong.status, cli::kRefused);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err, "zarventa-cli: " + EncodeUtf8(texts::kProtectedNotOpened) + "\n");
    const CliOutcome json = Decode("TamiQRSa", true);
    EXPECT_EQ(json.status, cli::kRefused);
    // The JSON report must still say a protected message is there.
    EXPECT_NE(json.out.find("\"status\": \"protected\""), std::string::npos) << json.out;
    EXPECT_EQ(json.out.find("WlYB"), std::string::npos);
}

TEST_F(CliProtected, AWeakKeywordGetsAWarningLine) {
    // A weak keyword warns on the error stream but the encode still succeeds, and the same keyword
    // opens the message.
    const CliOutcome weak = Encode("hello", "Tamik");
    EXPECT_EQ(weak.status, cli::kSuccess);
    EXPECT_EQ(weak.err, "zarventa-cli: warning: " + EncodeUtf8(texts::kWeakKeyword) + "\n");
    EXPECT_EQ(Decode("Tamik").out, "hello");
}

// Without protect set, the same encode and decode still round-trip the message, trailing newline
// included.
TEST_F(CliProtected, WithoutProtectTheMessageIsHiddenAsBefore) {
    test_support::WriteFile(QString::fromStdString(Path("message.txt")), "plain text\n");
    CliArguments arguments;
    arguments.command = CliCommand::kEncode;
    arguments.key = kKey;
    arguments.messageFile = Path("message.txt");
    arguments.input = Path("picture.bmp");
    arguments.output = Path("out.bmp");
    arguments.inputs = {arguments.input};
    ASSERT_EQ(Cli(arguments).status, cli::kSuccess);
    EXPECT_EQ(Decode(kKey).out, "plain text\n");
}

}  // namespace
}  // namespace zarventa

// Runs the real zarventa-cli search on pictures in a temporary folder.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "files/picture_file.h"
#include "tests/support/search_pictures.h"
#include "tests/support/test_files.h"

namespace zarventa {
namespace {

// Exit status and raw output of one run of the built command-line program; status stays -1 when
// the process did not end normally.
struct CliRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the program at ZARVENTA_CLI_PATH as its own process and closes its input, so any read
// from standard input sees the end at once. It waits at most 120000 ms, two minutes, and then
// takes whatever the program wrote.
CliRun Cli(const QStringList& arguments) {
    QProcess process;
    process.start(ZARVENTA_CLI_PATH, arguments);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

class CliSearch : public ::testing::Test {
  protected:
    // Every test has clean.bmp, a 160 by 120 photo-like picture with nothing hidden in it.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        clean_ = dir_.filePath("clean.bmp");
        ASSERT_TRUE(SaveBitmap(test_support::PhotoLikeCarrier(160, 120), clean_));
    }

    QTemporaryDir dir_;
    QString clean_;
};

TEST_F(CliSearch, FindsTheMessageAndAKeywordThatDecodesIt) {
    const QString hidden = dir_.filePath("hidden.bmp");
    const QString message = "Meet me at the north gate at nine.";
    // Status 0 from the encode is required before searching, so the search below has a message to
    // find.
    ASSERT_EQ(Cli({"encode", "--key", "Wq8e$r", "--message", message, clean_, hidden}).status, 0);

    const CliRun search = Cli({"search", "--json", clean_, hidden});
    // Status 3 comes back although hidden.bmp holds a message, because one of the inputs holds
    // none; searching hidden.bmp alone gives 0 below.
    EXPECT_EQ(search.status, 3) << "the clean picture holds no written message";
    // One JSON object a line, as decode --json writes.
    QJsonArray pictures;
    // Each line of output is parsed as its own JSON document, one per input picture, in the order
    // given.
    for (const QByteArray& line : search.out.trimmed().split('\n')) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        pictures.append(document.object());
    }
    ASSERT_EQ(pictures.size(), 2) << search.out.toStdString();
    // The clean picture, listed first, has no candidates; the hidden one, second, must have one,
    // and its first candidate carries the message.
    EXPECT_TRUE(pictures[0].toObject()["candidates"].toArray().isEmpty());
    const QJsonArray candidates = pictures[1].toObject()["candidates"].toArray();
    ASSERT_FALSE(candidates.isEmpty());
    const QJsonObject best = candidates[0].toObject();
    EXPECT_EQ(best["message"].toString(), message);
    // steps equals the pixel count, 160 times 120, that is 19200.
    EXPECT_EQ(pictures[1].toObject()["steps"].toInteger(), 160 * 120);
    // A candidate's keyword is not always a string; only when it is does the test check that
    // decoding with it gives the message back.
    if (best["keyword"].isString()) {
        const CliRun decode = Cli({"decode", "--key", best["keyword"].toString(), hidden});
        EXPECT_EQ(decode.status, 0);
        EXPECT_EQ(decode.out.trimmed(), message.toUtf8());
    }

    // The text report for the hidden picture alone counts one written message, numbers it by step
    // and quotes the message.
    const CliRun text = Cli({"search", hidden});
    EXPECT_EQ(text.status, 0);
    EXPECT_TRUE(text.out.contains("1 written message")) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("1. step ")) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(message.toUtf8()));
}

TEST_F(CliSearch, AShortCodeOnNoiseIsListedAsCouldBeChanceAndNoneOnlyWithoutAnyReading) {
    const QString noise = dir_.filePath("noise.bmp");
    // A 60 by 40 noisy carrier holding a three-letter message must still have that message listed,
    // quoted, and not be reported as having nothing.
    ASSERT_TRUE(SaveBitmap(test_support::NoisyCarrier(60, 40, 8), noise));
    const QString hidden = dir_.filePath("noise-hidden.bmp");
    ASSERT_EQ(Cli({"encode", "--key", "Wq8e$r", "--message", "x7Q", noise, hidden}).status, 0);
    const CliRun found = Cli({"search", hidden});
    EXPECT_TRUE(found.out.contains("\"x7Q\"")) << found.out.toStdString();
    EXPECT_FALSE(found.out.contains("No hidden message was found")) << found.out.toStdString();

    // Grey: every smallest channel is shared, so no Encode wrote any pixel of it.
    const QString grey = dir_.filePath("grey.bmp");
    // A flat 50 by 30 picture in colour 0x33 for every channel.
    ASSERT_TRUE(SaveBitmap(CarrierImage(50, 30, ColourOf(0x33, 0x33, 0x33)), grey));
    const CliRun none = Cli({"search", grey});
    // Only a picture with no reading at all gives status 3 and the "No hidden message was found"
    // line.
    EXPECT_EQ(none.status, 3);
    EXPECT_TRUE(none.out.contains("No hidden message was found")) << none.out.toStdString();
}

TEST_F(CliSearch, RefusesWhatItCannotSearch) {
    const QString notAPicture = dir_.filePath("note.txt");
    test_support::WriteFile(notAPicture, "hello");
    // Status 2 for an input that is not a picture or does not exist, 1 for no input or an unknown
    // option, and 0 with the usage text for --help.
    EXPECT_EQ(Cli({"search", notAPicture}).status, 2);
    EXPECT_EQ(Cli({"search", dir_.filePath("missing.bmp")}).status, 2);
    EXPECT_EQ(Cli({"search"}).status, 1);
    EXPECT_EQ(Cli({"search", "--frobnicate", clean_}).status, 1);
    const CliRun help = Cli({"search", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("zarventa-cli search [--json] [--all] INPUT..."));
    EXPECT_TRUE(help.out.contains("The keyword is no encryption"));
}

}  // namespace
}  // namespace zarventa

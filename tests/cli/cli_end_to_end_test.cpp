// Runs the real zarventa-cli on pictures in a temporary folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "commands/dialog_texts.h"
#include "commands/encode_command.h"
#include "commands/testing/fake_host.h"
#include "files/message_text.h"
#include "files/picture_file.h"
#include "tests/support/external_decoders.h"
#include "tests/support/test_files.h"

namespace zarventa {
namespace {

using test_support::WriteFile;

// Exit code, or -1 when the process did not exit normally, with everything it wrote to standard
// output and standard error.
struct CliRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

class CliEndToEnd : public ::testing::Test {
  protected:
    // Each test gets a fresh temporary folder holding a 40 x 30 noisy bitmap as its carrier.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        picture_ = Path("picture.bmp");
        ASSERT_TRUE(SaveBitmap(test_support::NoisyCarrier(40, 30), picture_));
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    // Starts the built program, feeds input on standard input, closes it so the program sees end
    // of input, and waits up to 60 seconds.
    CliRun Cli(const QStringList& arguments, const QByteArray& input = {},
               const QString& keyFromEnvironment = {}) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // ZARVENTA_KEY is removed first so the environment of whoever runs the tests cannot change
        // the key. It is set only when a case passes one.
        environment.remove("ZARVENTA_KEY");
        if (!keyFromEnvironment.isEmpty()) {
            environment.insert("ZARVENTA_KEY", keyFromEnvironment);
        }
        process.setProcessEnvironment(environment);
        process.start(ZARVENTA_CLI_PATH, arguments);
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(60000);
        // A crash maps to -1, which matches none of the expected statuses.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }

    QTemporaryDir dir_;
    QString picture_;
};

TEST_F(CliEndToEnd, MessagesComeBackFromEveryInput) {
    const QString messageFile = Path("message.txt");
    // The decoded text shows that the three leading bytes are not part of the message and that
    // "\r\n" comes back as "\n".
    WriteFile(messageFile,
              "\xEF\xBB\xBF"
              "First line\nsecond line\r\nthird\n");
    const QString utf16File = Path("utf16.txt");
    // The length is passed explicitly because the literal holds NUL bytes, which would otherwise
    // end the array at the first one.
    WriteFile(utf16File, QByteArray("\xFF\xFE"
                                    "U\0T\0F\0-\0"
                                    "1\0"
                                    "6\0\r\0\n\0!\0",
                                    20));
    const QString keyFile = Path("key.txt");
    WriteFile(keyFile, "Open sesame\nnot part of the key\n");

    struct Case {
        QStringList encodeOptions;
        QByteArray input;
        QStringList keyOptions;
        QString environmentKey;
        QByteArray decoded;
    };
    // Each case encodes with one message source and one key source, then decodes with the same key
    // source. An empty key source means the default keyword is used.
    const Case cases[] = {
        {{"--message", "Hello, world!"}, {}, {}, {}, "Hello, world!"},
        {{"--message-file", messageFile},
         {},
         {"--key", "Secret"},
         {},
         "First line\nsecond line\nthird\n"},
        {{}, "from standard input\n", {"--key-file", keyFile}, {}, "from standard input\n"},
        {{"--message-file", utf16File}, {}, {}, {}, "UTF-16\n!"},
        {{"--message=two\nlines"}, {}, {}, "Zarventa", "two\nlines"},
    };
    for (const Case& c : cases) {
        const QString output = Path("out.bmp");
        // Removed before each run so a stale output from the previous case cannot pass the decode.
        QFile::remove(output);
        const CliRun encode = Cli(
            QStringList{"encode"} + c.keyOptions + c.encodeOptions + QStringList{picture_, output},
            c.input, c.environmentKey);
        ASSERT_EQ(encode.status, 0) << encode.err.toStdString();
        EXPECT_TRUE(encode.err.isEmpty()) << encode.err.toStdString();
        const CliRun decode =
            Cli(QStringList{"decode"} + c.keyOptions + QStringList{output}, {}, c.environmentKey);
        ASSERT_EQ(decode.status, 0) << decode.err.toStdString();
        EXPECT_EQ(decode.out, c.decoded);
    }
}

TEST_F(CliEndToEnd, DefaultKeywordMatchesTheWindowAndTheEnvironment) {
    const QString output = Path("out.bmp");
    ASSERT_EQ(Cli({"encode", "--message", "defaults", picture_, output}).status, 0);
    // A picture written with no key option decodes both with the keyword from the environment and
    // with the same keyword given through --key.
    EXPECT_EQ(Cli({"decode", output}, {}, "Tamik").out, "defaults");
    EXPECT_EQ(Cli({"decode", "--key", "Tamik", output}).out, "defaults");
}

TEST_F(CliEndToEnd, WritesTheSamePixelsAsTheCommandsInTheWindow) {
    const QString output = Path("out.bmp");
    ASSERT_EQ(Cli({"encode", "--key", "Secret", "--message", "Same pixels\nhere", picture_, output})
                  .status,
              0);
    test_support::FakeHost host;
    host.carrier = LoadPicture(picture_).value->carrier;
    host.keyword = u"Secret";
    // The window's message holds "\r\n" where the command line gave "\n", and the pixels written
    // by both must still be equal.
    host.message = u"Same pixels\r\nhere";
    ASSERT_EQ(EncodeCommand(host), EncodeOutcome::kComplete);
    EXPECT_EQ(LoadPicture(output).value->carrier, host.carrier);
}

TEST_F(CliEndToEnd, AnIndependentReaderSeesTheSamePixels) {
    const QString output = Path("out.bmp");
    ASSERT_EQ(Cli({"encode", "--message", "checked by Pillow", picture_, output}).status, 0);
    QString why;
    // Reads the written file with an external decoder, so the program's own loader is not the only
    // judge of the pixels.
    const std::optional<CarrierImage> pillow = test_support::DecodeWithPillow(output, &why);
    ASSERT_TRUE(pillow) << why.toStdString();
    EXPECT_EQ(*pillow, LoadPicture(output).value->carrier);
}

TEST_F(CliEndToEnd, OutputMayBeTheInputAndOtherFormatsAreRead) {
    const QString png = Path("picture.png");
    ASSERT_TRUE(QImage(32, 24, QImage::Format_RGB32).save(png));
    const QString output = Path("out.txt");  // written as a bitmap under any other name
    ASSERT_EQ(Cli({"encode", "--message", "x", png, output}).status, 0);
    const FileResult<LoadedPicture> written = LoadPicture(output);
    ASSERT_TRUE(written) << written.error;
    EXPECT_TRUE(written.value->isBitmap);
    // Input and output are the same file, and the rewritten picture decodes.
    ASSERT_EQ(Cli({"encode", "--message", "in place", picture_, picture_}).status, 0);
    EXPECT_EQ(Cli({"decode", picture_}).out, "in place");
}

TEST_F(CliEndToEnd, APngOutputHoldsThePixelsOfTheBitmapOutputAndDecodes) {
    const QString bitmap = Path("out.bmp");
    // An upper-case extension still selects PNG, as the signature check below shows.
    const QString png = Path("OUT.PNG");
    for (const QString& output : {bitmap, png}) {
        ASSERT_EQ(Cli({"encode", "--message", "same pixels", picture_, output}).status, 0);
    }
    EXPECT_TRUE(test_support::Contents(png).startsWith("\x89PNG\r\n"));
    const FileResult<LoadedPicture> fromPng = LoadPicture(png);
    ASSERT_TRUE(fromPng);
    EXPECT_FALSE(fromPng.value->isBitmap);
    // The PNG and the bitmap written from the same carrier and message hold equal pixels.
    EXPECT_EQ(fromPng.value->carrier, LoadPicture(bitmap).value->carrier);
    EXPECT_EQ(Cli({"decode", png}).out, "same pixels");
    QString why;
    const std::optional<CarrierImage> pillow = test_support::DecodeWithPillow(png, &why);
    ASSERT_TRUE(pillow) << why.toStdString();
    EXPECT_EQ(*pillow, fromPng.value->carrier);
}

TEST_F(CliEndToEnd, LossyAndUnwrittenOutputNamesAreRefusedWithNothingWritten) {
    const QByteArray before = test_support::Contents(picture_);
    // Each name is either lossy or of a format the program does not write. Each gives status 1, an
    // error naming the accepted extensions, and no file.
    for (const char* name : {"out.jpg", "out.JPEG", "out.webp", "out.gif", "out.tif", "out.tiff"}) {
        const QString output = Path(name);
        // The message would come from standard input: it is not read either.
        const CliRun run = Cli({"encode", picture_, output}, "never read");
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_TRUE(run.err.startsWith("zarventa-cli: will not write ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("choose a name ending in .png or .bmp")) << name;
        EXPECT_FALSE(QFile::exists(output)) << name;
    }
    // A JPEG name is refused with a reason of its own.
    EXPECT_TRUE(Cli({"encode", "--message", "x", picture_, Path("over.jpg")})
                    .err.contains("JPEG is a lossy format"));
    // Refused also when OUTPUT is the input itself: the picture stays as it was.
    const QString jpegInput = Path("photo.jpg");
    ASSERT_TRUE(QImage(16, 16, QImage::Format_RGB32).save(jpegInput, "jpeg"));
    const QByteArray photo = test_support::Contents(jpegInput);
    // The same refusal holds when a JPEG input would be overwritten in place, and both the JPEG
    // and the bitmap are left byte for byte as they were.
    EXPECT_EQ(Cli({"encode", "--message", "x", jpegInput, jpegInput}).status, 1);
    EXPECT_EQ(test_support::Contents(jpegInput), photo);
    EXPECT_EQ(test_support::Contents(picture_), before);
}

TEST_F(CliEndToEnd, FailuresExitWithTheirStatusAndOneLine) {
    WriteFile(Path("not-a-picture.bmp"), "just text");
    WriteFile(Path("latin1.txt"), "caf\xE9");  // Windows-1252, not UTF-8
    const QString output = Path("never.bmp");
    struct Case {
        QStringList arguments;
        int status;
        QString error;  // what the line on standard error holds
    };
    const Case cases[] = {
        {{}, 1, "no command given"},
        {{"decode"}, 1, "decode needs INPUT"},
        {{"decode", Path("missing.bmp")}, 2, "cannot open"},
        {{"decode", Path("not-a-picture.bmp")}, 2, "not a picture"},
        {{"decode", "--key", "abc", picture_},
         3,
         QString::fromStdU16String(std::u16string(texts::kKeyBadLength))},
        {{"decode", "--key", "cat's", picture_}, 3, "no usable step"},
        {{"decode", "--key", "Wrong", picture_},
         3,
         "No hidden message was found with this keyword."},
        {{"encode", "--message", "tab\there", picture_, output}, 3, "U+0009 in line 1, column 4."},
        {{"encode", "--message", "one\ncolon:", picture_, output},
         3,
         "zarventa-cli: The message holds a character that cannot be hidden: \":\" in line 2, "
         "column 6.  Please remove or replace it.\n"},
        {{"encode", "--key", "abc", "--message", "colon:", picture_, output},
         3,
         QString::fromStdU16String(std::u16string(texts::kKeyBadLength))},
        {{"encode", "--message", QString(1200, 'x'), picture_, output}, 3, "Image is too small."},
        {{"encode", "--message", "a***b", picture_, output},
         3,
         QString::fromStdU16String(std::u16string(texts::kThreeAsterisks))},
        {{"encode", "--message", "star*", picture_, output},
         3,
         QString::fromStdU16String(std::u16string(texts::kTrailingAsterisk))},
        // Tamik's step 4 visits 300 of the 1200 pixels.
        {{"encode", "--message", QString(298, 'x'), picture_, output},
         3,
         "The message has 298 symbols, but only 297 fit in this picture with this keyword."},
        {{"encode", "--key", "dddd", "--message", "x", picture_, output},
         3,
         "cannot be used with this picture"},
        {{"encode", "--message", "x", picture_, Path("missing/out.bmp")}, 2, "cannot write"},
        {{"encode", "--message-file", Path("missing.txt"), picture_, output}, 2, "cannot read"},
        {{"encode", "--message-file", Path("latin1.txt"), picture_, output},
         3,
         "\"\u00e9\" in line 1, column 4."},
    };
    for (const Case& c : cases) {
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString();
        // Every failure writes one "zarventa-cli: " line on standard error, nothing on standard
        // output, and never creates the output.
        EXPECT_TRUE(run.err.startsWith("zarventa-cli: ")) << run.err.toStdString();
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(c.error)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(QFile::exists(output)) << c.arguments.join(' ').toStdString();
    }
}

TEST_F(CliEndToEnd, CapacityCountsTheWalksPositionsInsideThePicture) {
    // 40 x 30 = 1200 pixels. Tamik's step 4 visits 300 of them; the terminator takes 3.
    EXPECT_EQ(Cli({"capacity", picture_}).out, "297\n");
    // With step 7 all 1200 pixels are visited, and 1200 - 3 = 1197.
    EXPECT_EQ(Cli({"capacity", "--key", "aalg", picture_}).out, "1197\n");  // step 7
    // Step 1241: 41, 82, ... 1189 lie inside, then the walk leaves the picture for good.
    EXPECT_EQ(Cli({"capacity", "--key", "abcr", picture_}).out, "26\n");
    // A keyword that no message can be hidden with is refused in encode's words.
    for (const char* key : {"dddd", "daBaa"}) {  // steps 6851 and -1
        const CliRun capacity = Cli({"capacity", "--key", key, picture_});
        const CliRun encode =
            Cli({"encode", "--key", key, "--message", "", picture_, Path("x.bmp")});
        EXPECT_EQ(capacity.status, 3) << key;
        EXPECT_TRUE(capacity.out.isEmpty()) << key;
        // Given the same keyword, capacity refuses with exactly the bytes encode writes, even for
        // an empty message.
        EXPECT_EQ(capacity.err, encode.err) << key;
        EXPECT_TRUE(capacity.err.contains("cannot be used with this picture")) << key;
    }
}

// A picture that held more than a carrier keeps: encode says once, on standard error,
// what the written picture drops; a bitmap's encode says nothing of it.
TEST_F(CliEndToEnd, EncodeSaysWhatTheOutputDrops) {
    QImage transparent(20, 15, QImage::Format_ARGB32);
    // A half-transparent fill, so the carrier has to drop the alpha channel.
    transparent.fill(qRgba(10, 200, 30, 128));
    const QString input = Path(QStringLiteral("glass.png"));
    ASSERT_TRUE(transparent.save(input, "PNG"));
    const QString output = Path(QStringLiteral("out.png"));
    const CliRun run = Cli({"encode", "--message", "Hi", input, output});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // Exactly one note, naming the output, and the encode still succeeds with status 0.
    EXPECT_EQ(run.err.toStdString(),
              "zarventa-cli: " + output.toStdString() +
                  ": the saved picture drops the transparency (it is composed onto white)\n");
    const CliRun bitmap = Cli({"encode", "--message", "Hi", picture_, Path("out.bmp")});
    EXPECT_EQ(bitmap.status, 0);
    EXPECT_TRUE(bitmap.err.isEmpty()) << bitmap.err.toStdString();
}

// Fewer pixels than the terminator's three: nothing fits, which is a count, not Encode's
// "Please shorten the message".
TEST_F(CliEndToEnd, CapacityOfAPictureSmallerThanTheTerminatorIsZero) {
    // 1, 2 and 4 pixels: each is below 3, or only as many as the terminator uses, and each gives 0
    // with status 0.
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{2, 2}}) {
        const QString tiny = Path(QStringLiteral("tiny%1x%2.bmp").arg(width).arg(height));
        ASSERT_TRUE(SaveBitmap(test_support::NoisyCarrier(width, height), tiny));
        const CliRun capacity = Cli({"capacity", tiny});
        EXPECT_EQ(capacity.status, 0) << capacity.err.toStdString();
        EXPECT_EQ(capacity.out, "0\n") << width << "x" << height;
    }
}

TEST_F(CliEndToEnd, HelpWarnsThatTheKeyOptionIsVisible) {
    const CliRun help = Cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("visible to other users"));
    // What a keyword holds, and what a wrong one gives.
    EXPECT_TRUE(help.out.contains("zarventa-cli capacity --key-file"));
    EXPECT_TRUE(help.out.contains("no hidden message was found"));
    // The version line is compared byte for byte, newline included.
    EXPECT_EQ(Cli({"--version"}).out, "zarventa-cli 1.60\n");
}

}  // namespace
}  // namespace zarventa

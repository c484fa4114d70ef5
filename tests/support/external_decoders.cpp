/*
 * Decodes picture files through outside programs, ImageMagick's convert and a Python one-liner
 * using Pillow, each told to write a binary PPM to standard output. Run starts a program, waits
 * for it, and hands back its standard output only after a normal exit with code 0; otherwise it
 * writes a reason into why when that is non-null. DecodeThrough chains Run with CarrierFromPpm,
 * which parses the PPM header and pixels into a CarrierImage, and PpmFromCarrier writes the same
 * format back.
 */
#include "tests/support/external_decoders.h"

#include <QFile>
#include <QProcess>

namespace zarventa::test_support {
namespace {

// Debian's Python, which is the one that python3-pil serves, before any other on PATH.
QString PythonProgram() {
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

std::optional<QByteArray> Run(const QString& program, const QStringList& arguments, QString* why) {
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be found also fails here, within the 30 second wait.
    if (!process.waitForStarted(30000)) {
        if (why) {
            *why = program + QStringLiteral(" did not start (run scripts/setup.sh test): ") +
                   process.errorString();
        }
        return std::nullopt;
    }
    // Closing standard input means a program that reads it sees end of input instead of waiting.
    process.closeWriteChannel();
    // A timeout after 60 seconds, a crash and a non-zero exit code all count as failure, with the
    // program's standard error as the reason.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        if (why) {
            *why = program + QStringLiteral(" failed: ") +
                   QString::fromLocal8Bit(process.readAllStandardError());
        }
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

std::optional<CarrierImage> DecodeThrough(const QString& program, const QStringList& arguments,
                                          QString* why) {
    const std::optional<QByteArray> ppm = Run(program, arguments, why);
    if (!ppm) {
        return std::nullopt;
    }
    std::optional<CarrierImage> carrier = CarrierFromPpm(*ppm);
    // why is overwritten only when the program ran but its output did not parse, so a Run failure
    // keeps Run's reason.
    if (!carrier && why) {
        *why = program + QStringLiteral(" gave no readable PPM");
    }
    return carrier;
}

}  // namespace

bool RunImageMagick(const QStringList& arguments, QString* why) {
    return Run(QStringLiteral("convert"), arguments, why).has_value();
}

std::optional<CarrierImage> DecodeWithImageMagick(const QString& path, QString* why) {
    // "-alpha off" drops transparency, "-depth 8" gives 8 bits per channel and "ppm:-" writes PPM
    // to standard output.
    return DecodeThrough(QStringLiteral("convert"),
                         {path, QStringLiteral("-alpha"), QStringLiteral("off"),
                          QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("ppm:-")},
                         why);
}

std::optional<CarrierImage> DecodeWithPillow(const QString& path, QString* why) {
    const QString script = QStringLiteral(
        "import sys\n"
        "from PIL import Image\n"
        "Image.open(sys.argv[1]).convert('RGB').save(sys.stdout.buffer, 'PPM')\n");
    // The script goes in after -c, and the path becomes sys.argv[1] inside it; convert('RGB')
    // drops any alpha channel before saving.
    return DecodeThrough(PythonProgram(), {QStringLiteral("-c"), script, path}, why);
}

std::optional<CarrierImage> CarrierFromPpm(const QByteArray& ppm) {
    // Header: "P6", width, height, maxval, each after white space; one white space
    // character before the pixels.
    qsizetype pos = 0;
    // Skips white space and '#' comments up to the end of their line, then returns the next run of
    // non-space bytes, empty at the end of the data.
    const auto nextToken = [&]() -> QByteArray {
        while (pos < ppm.size()) {
            if (ppm[pos] == '#') {
                while (pos < ppm.size() && ppm[pos] != '\n') {
                    ++pos;
                }
            } else if (QChar::isSpace(static_cast<unsigned char>(ppm[pos]))) {
                ++pos;
            } else {
                break;
            }
        }
        const qsizetype start = pos;
        while (pos < ppm.size() && !QChar::isSpace(static_cast<unsigned char>(ppm[pos]))) {
            ++pos;
        }
        return ppm.mid(start, pos - start);
    };
    if (nextToken() != "P6") {
        return std::nullopt;
    }
    bool ok[3] = {};
    const int width = nextToken().toInt(&ok[0]);
    const int height = nextToken().toInt(&ok[1]);
    const int maxValue = nextToken().toInt(&ok[2]);
    // Steps over the single white space after maxval; for "P6\n2 1\n255\n" plus 6 bytes, pos then
    // sits on the first pixel byte and 6 bytes remain, equal to 3 × 2 × 1.
    ++pos;
    // Starting the product from qsizetype{3} makes it in qsizetype rather than int; any byte count
    // other than exactly three per pixel is refused, trailing bytes included.
    if (!ok[0] || !ok[1] || !ok[2] || maxValue != 255 || width <= 0 || height <= 0 ||
        ppm.size() - pos != qsizetype{3} * width * height) {
        return std::nullopt;
    }
    CarrierImage carrier(width, height);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(ppm.constData() + pos);
    for (int y = 0; y < height; ++y) {
        // Each pixel takes three bytes in red, green, blue order, filled row by row as the PPM
        // stores them.
        for (Colour& colour : carrier.Row(y)) {
            colour = ColourOf(bytes[0], bytes[1], bytes[2]);
            bytes += 3;
        }
    }
    return carrier;
}

QByteArray PpmFromCarrier(const CarrierImage& carrier) {
    // The header "P6\n<width> <height>\n255\n" ends in a single newline, matching what
    // CarrierFromPpm expects before the pixels.
    QByteArray ppm = QByteArrayLiteral("P6\n") + QByteArray::number(carrier.Width()) + ' ' +
                     QByteArray::number(carrier.Height()) + QByteArrayLiteral("\n255\n");
    for (const Colour colour : carrier.Pixels()) {
        ppm.append(static_cast<char>(RedOf(colour)));
        ppm.append(static_cast<char>(GreenOf(colour)));
        ppm.append(static_cast<char>(BlueOf(colour)));
    }
    return ppm;
}

}  // namespace zarventa::test_support

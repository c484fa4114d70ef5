// The window program's command line: parsed before Qt starts, so --help, --version and
// a wrong option need no display.

#include "ui/window/program_arguments.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <string>
#include <vector>

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;
using Action = ProgramArguments::Action;

// Each row gives the arguments and the expected action, picture and error. "--" turns everything
// after it into a picture name, even "--help". --help and --version win over a picture and over a
// later unknown option, and then report no picture.
TEST(ParseProgramArguments, ReadsAtMostOnePictureAndTheTwoOptions) {
    const struct {
        std::vector<std::string> args;
        Action action;
        std::optional<std::string> picture;
        std::string error;
    } cases[] = {
        {{}, Action::kRun, std::nullopt, {}},
        {{"photo one.bmp"}, Action::kRun, "photo one.bmp", {}},
        {{"-"}, Action::kRun, "-", {}},
        {{"--", "-style.bmp"}, Action::kRun, "-style.bmp", {}},
        {{"--", "--help"}, Action::kRun, "--help", {}},
        {{"--help"}, Action::kHelp, std::nullopt, {}},
        {{"-h"}, Action::kHelp, std::nullopt, {}},
        {{"a.bmp", "--version"}, Action::kVersion, std::nullopt, {}},
        {{"--version", "--bogus"}, Action::kVersion, std::nullopt, {}},
        {{"--bogus"}, Action::kUsageError, std::nullopt, "unknown option --bogus"},
        // Qt's own options go to Qt (below); a picture of such a name follows "--".
        {{"-style", "fusion", "a.bmp"}, Action::kRun, "a.bmp", {}},
        {{"-style"}, Action::kUsageError, std::nullopt, "-style needs a value"},
        {{"-stylex"}, Action::kUsageError, std::nullopt, "unknown option -stylex"},
        {{"a.bmp", "b.bmp"},
         Action::kUsageError,
         std::nullopt,
         "only one picture can be opened, but a.bmp and b.bmp were given"},
        {{""}, Action::kUsageError, std::nullopt, "the picture's name is empty"},
    };
    for (const auto& c : cases) {
        // Only the first argument is traced, or "(none)" for an empty list, so {"a.bmp", "b.bmp"}
        // shows as "a.bmp ...".
        const std::string shown = c.args.empty() ? "(none)" : c.args.front() + " ...";
        SCOPED_TRACE(shown);
        const ProgramArguments parsed = ParseProgramArguments(c.args);
        EXPECT_EQ(parsed.action, c.action);
        EXPECT_EQ(parsed.picture, c.picture);
        EXPECT_EQ(parsed.error, c.error);
    }
}

// Qt's options go into qtOptions together with their values, whether the value is a separate word
// ("-style", "Fusion") or joined ("-style=Fusion"). A picture never goes there, and nothing after
// "--" does.
TEST(ParseProgramArguments, HandsQtsStandardOptionsToQt) {
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> qtOptions;
    } cases[] = {
        {{"-style", "Fusion"}, {"-style", "Fusion"}},
        {{"-style=Fusion", "a.png"}, {"-style=Fusion"}},
        {{"-platform", "offscreen", "-reverse"}, {"-platform", "offscreen", "-reverse"}},
        {{"a.png", "-qwindowgeometry", "300x200+0+0"}, {"-qwindowgeometry", "300x200+0+0"}},
        {{"--", "-reverse"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        const ProgramArguments parsed = ParseProgramArguments(c.args);
        // The parser's error is streamed, so a row that does not parse to kRun shows why.
        EXPECT_EQ(parsed.action, Action::kRun) << parsed.error;
        EXPECT_EQ(parsed.qtOptions, c.qtOptions);
    }
}

// exitCode stays -1 for a run that timed out or did not end normally; err then holds QProcess's
// error string instead of the program's output.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The real program on a machine without a display: Qt's X11 platform and no DISPLAY,
// so that creating the application would end the program with an error.
ProgramRun RunWithoutDisplay(const QStringList& arguments, const QString& outputFile = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    // Forcing xcb overrides a platform set in the runner's environment, such as offscreen, which
    // would start without any display and let a late parse go unnoticed.
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!outputFile.isEmpty()) {
        // With standard output sent to a file, readAllStandardOutput below returns nothing, so out
        // is empty in that case.
        process.setStandardOutputFile(outputFile);
    }
    process.start(QString::fromUtf8(ZARVENTA_PROGRAM), arguments);
    // Waits up to 60 seconds. A timeout or a crash gives exit code -1, so every exit-code
    // expectation fails.
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit) {
        return {-1, {}, process.errorString()};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(ZarventaProgram, PrintsItsVersionAndHelpWithoutADisplay) {
    const ProgramRun version = RunWithoutDisplay({u"--version"_s});
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    // ZARVENTA_VERSION is joined to the literal at compile time, so the whole line is "zarventa
    // <version>" and one newline.
    EXPECT_EQ(version.out, u"zarventa " ZARVENTA_VERSION "\n");
    EXPECT_TRUE(version.err.isEmpty()) << version.err.toStdString();

    const ProgramRun help = RunWithoutDisplay({u"--help"_s});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    // The help on standard output must equal ProgramHelpText exactly, and it must begin with the
    // usage line.
    EXPECT_EQ(help.out.toStdString(), ProgramHelpText());
    EXPECT_TRUE(help.out.startsWith(u"Usage: zarventa [PICTURE]\n"_s));
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
}

TEST(ZarventaProgram, AWrongCommandLineGetsUsageOnStandardErrorAndExitStatus1) {
    // Two kinds of wrong command line: an unknown option and two pictures. Each must print nothing
    // on standard output, exit 1, and put a message on standard error that starts with the program
    // name and ends by pointing to --help.
    for (const QStringList& arguments :
         {QStringList{u"--bogus"_s}, QStringList{u"a.bmp"_s, u"b.bmp"_s}}) {
        const ProgramRun run = RunWithoutDisplay(arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.startsWith(u"zarventa: "_s)) << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith(u"\nTry 'zarventa --help'.\n"_s)) << run.err.toStdString();
    }
}

TEST(ZarventaProgram, WithoutADisplayItSaysSoInOneLineAndExits1) {
    // Two ways of lacking a display: no DISPLAY at all, and a DISPLAY that names a server that
    // does not answer. QT_QPA_PLATFORM is removed, so the program uses its default platform.
    for (const QString& display : {QString(), u":4177"_s}) {
        SCOPED_TRACE(display.toStdString());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        environment.remove(u"QT_QPA_PLATFORM"_s);
        if (!display.isEmpty()) {
            environment.insert(u"DISPLAY"_s, display);  // no server answers there
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QString::fromUtf8(ZARVENTA_PROGRAM), {});
        ASSERT_TRUE(process.waitForFinished(60'000));
        // A normal exit with code 1 rules out an abort. The message must be exactly one line (one
        // newline) that points to zarventa-cli, with nothing on standard output.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "no abort";
        EXPECT_EQ(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(err.count(u'\n'), 1) << err.toStdString();
        EXPECT_TRUE(err.startsWith(u"zarventa: no display"_s)) << err.toStdString();
        EXPECT_TRUE(err.contains(u"zarventa-cli works without one"_s)) << err.toStdString();
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    }
}

TEST(ZarventaProgram, HelpThatCannotBeWrittenFails) {
    // /dev/full opens but fails every write, so help that cannot be written must exit 1 instead of
    // 0.
    const ProgramRun help = RunWithoutDisplay({u"--help"_s}, u"/dev/full"_s);
    EXPECT_EQ(help.exitCode, 1);
}

}  // namespace
}  // namespace zarventa

// Zarventa: starts the main window, opens the picture named on the command line in it,
// and runs until the window closes. --help and --version need no display; without one
// the program says so in one line.

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "files/qt_file_name.h"
#include "platform/qt_platform_services.h"
#include "platform/qt_translation.h"
#include "translation/translate.h"
#include "ui/window/app_icon.h"
#include "ui/window/display_guard.h"
#include "ui/window/main_window.h"
#include "ui/window/program_arguments.h"

namespace {

// Prints `text` to standard output; fails when it cannot be written whole (a full disk,
// a closed pipe), as a packager's script would want to know.
int Print(const std::string& text) {
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    using zarventa::ProgramArguments;
    zarventa::StartTranslations(zarventa::CatalogueDirectory(zarventa::RunningProgramDirectory()));
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ProgramArguments parsed = zarventa::ParseProgramArguments(args);
    switch (parsed.action) {
        case ProgramArguments::Action::kHelp:
            return Print(zarventa::ProgramHelpText());
        case ProgramArguments::Action::kVersion:
            return Print(zarventa::ProgramVersionText());
        case ProgramArguments::Action::kUsageError:
            std::fprintf(stderr, "zarventa: %s\n%s\n", parsed.error.c_str(),
                         zarventa::Tr("Try 'zarventa --help'.").c_str());
            return 1;
        case ProgramArguments::Action::kRun:
            break;
    }

    // Qt sees the program's name and only the options that were recognised as its own:
    // the picture's name is never taken for one of them, whatever it is.
    std::vector<std::string> qtWords{argv[0]};
    qtWords.insert(qtWords.end(), parsed.qtOptions.begin(), parsed.qtOptions.end());
    std::vector<char*> qtArgv;
    qtArgv.reserve(qtWords.size() + 1);
    for (std::string& word : qtWords) {
        qtArgv.push_back(word.data());
    }
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtWords.size());
    std::optional<zarventa::DisplayGuard> noDisplay(std::in_place);
    QApplication application(qtArgc, qtArgv.data());
    noDisplay.reset();
    QApplication::setApplicationName(QStringLiteral("Zarventa"));
    QApplication::setWindowIcon(zarventa::AppIcon());
    zarventa::InstallQtTranslations(application);

    zarventa::QtPlatformServices platform;
    zarventa::MainWindow window(platform.Services());
    window.show();
    if (parsed.picture) {
        // Once the window is on the screen, so that a refusal's dialog stands over it.
        // Carried so that a name that is not UTF-8 still reaches its file.
        const QString picture = zarventa::FileNameQString(*parsed.picture);
        QTimer::singleShot(0, &window, [&window, picture] { window.OpenPictureFile(picture); });
    }
    return QApplication::exec();
}

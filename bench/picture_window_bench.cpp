// Function > Show Picture… for an 8000 x 6000 picture, from the menu choice to the end
// of the picture window's first paint, against loading the same bitmap file (warm
// cache), side by side in one process: rounds alternate the two, and the medians are
// compared. Also the memory that showing the window adds (resident set size).
//   build/bench/picture_window_bench [ROUNDS]          (offscreen platform by default)
//   xvfb-run -s '-screen 0 1920x1080x24' env QT_QPA_PLATFORM=xcb build/bench/picture_window_bench

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "codec/testing/noisy_carrier.h"
#include "files/picture_file.h"
#include "platform/testing/fake_platform.h"
#include "ui/picture/picture_canvas.h"
#include "ui/picture/picture_window.h"
#include "ui/window/main_window.h"

namespace zarventa {
namespace {

constexpr int kWidth = 8000;
constexpr int kHeight = 6000;

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The resident set size in MiB, from /proc.
double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024;
        }
    }
    return 0;
}

// Notes when the picture window's canvas is asked to paint: the paint has ended once
// the event loop returns after that.
class FirstPaintWatch final : public QObject {
  public:
    bool painted = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->parent() != nullptr &&
            qobject_cast<PictureCanvas*>(watched->parent()) != nullptr) {
            painted = true;
        }
        return false;
    }
};

int Run(int rounds) {
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("large.bmp"));
    {
        const FileOutcome saved = SaveBitmap(test_support::NoisyCarrier(kWidth, kHeight), path);
        if (!saved) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    test_support::FakePlatform platform;
    MainWindow window(platform.Services());
    window.show();
    // Warms the file cache.
    window.ShowPicture(std::move(LoadPicture(path).value->carrier));
    FirstPaintWatch watch;
    qApp->installEventFilter(&watch);

    std::vector<double> loads;
    std::vector<double> shows;
    std::vector<double> addedMiB;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        FileResult<LoadedPicture> loaded = LoadPicture(path);
        loads.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (!loaded) {
            return 1;
        }
        // The loaded picture is the window's picture; no picture window yet.
        delete window.findChild<PictureWindow*>();
        window.ShowPicture(std::move(loaded.value->carrier));
        QCoreApplication::processEvents();

        const double before = ResidentMiB();
        watch.painted = false;
        timer.start();
        window.Actions().showPicture->trigger();
        while (!watch.painted) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QCoreApplication::processEvents();
        shows.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        addedMiB.push_back(ResidentMiB() - before);
        std::printf("round %d: load %.1f ms, show picture %.1f ms, +%.1f MiB resident\n", round + 1,
                    loads.back(), shows.back(), addedMiB.back());
    }
    const double load = Median(loads);
    const double show = Median(shows);
    std::printf("%d x %d bitmap (%.0f MiB of pixels in memory), %d rounds alternating\n", kWidth,
                kHeight, kWidth * 4.0 * kHeight / (1 << 20), rounds);
    std::printf("median load %.1f ms, median show picture %.1f ms: ratio %.3f (at most 1.5)\n",
                load, show, show / load);
    std::printf("median memory added by showing the picture window: %.1f MiB\n", Median(addedMiB));
    return 0;
}

}  // namespace
}  // namespace zarventa

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    return zarventa::Run(rounds);
}

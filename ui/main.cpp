// Zarventa: starts the main window and runs until it closes.

#include <QApplication>

#include "platform/qt_platform_services.h"
#include "ui/app_icon.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zarventa"));
    QApplication::setWindowIcon(zarventa::AppIcon());

    zarventa::QtPlatformServices platform;
    zarventa::MainWindow window(platform.Services());
    window.show();
    return QApplication::exec();
}

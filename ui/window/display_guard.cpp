/*
 * Replaces Qt's message handler with one that holds every message in a static list and turns a
 * fatal message into a single line and exit status 1. The destructor restores the earlier handler
 * and passes the held messages on in the order they came.
 */
#include "ui/window/display_guard.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "translation/translate.h"

namespace zarventa {
namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

std::vector<HeldMessage>& Held() {
    static std::vector<HeldMessage> held;
    return held;
}

QtMessageHandler previousHandler = nullptr;

void HoldOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Only the platform's start can fail this way while the guard lives.
        std::fputs(NoDisplayText(), stderr);
        std::fflush(stderr);
        // _Exit runs no atexit handlers or static destructors, so nothing more runs after the line
        // is printed.
        std::_Exit(1);
    }
    Held().push_back({type, QByteArray(context.category), text});
}

}  // namespace

const char* NoDisplayText() {
    // The language is chosen once, at start: the text stays as first translated.
    static const std::string text =
        Tr("zarventa: no display can be reached to show the window (is DISPLAY or "
           "WAYLAND_DISPLAY set?); zarventa-cli works without one.\n");
    return text.c_str();
}

DisplayGuard::DisplayGuard() {
    previousHandler = qInstallMessageHandler(HoldOrEnd);
}

DisplayGuard::~DisplayGuard() {
    qInstallMessageHandler(previousHandler);
    // Swapping empties the shared list before any output, so no message is passed on twice.
    std::vector<HeldMessage> held;
    held.swap(Held());
    for (const HeldMessage& message : held) {
        // Only the category was kept, so file, line and function are empty; an empty category is
        // passed as null.
        const QMessageLogContext context(
            nullptr, 0, nullptr,
            message.category.isEmpty() ? nullptr : message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

}  // namespace zarventa

/*
 * Starts programs detached through QProcess, so that they keep running after this program exits.
 */
#include "platform/qt_program_starter.h"

#include <QProcess>

namespace zarventa {

bool QtProgramStarter::Start(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

}  // namespace zarventa

#include "platform/qt_file_dialogs.h"

#include <QDir>
#include <QFileDialog>

namespace zarventa {

QString QtNameFilter(const QString& filter) {
    const qsizetype bar = filter.indexOf(u'|');
    if (bar < 0) {
        return filter;
    }
    return QStringLiteral("%1 (%2)").arg(filter.left(bar), filter.mid(bar + 1));
}

QString QtFileDialogs::Choose(QWidget* parent, const FileDialogRequest& request) {
    QString start = request.initialDirectory;
    if (!request.fileName.isEmpty()) {
        start = QDir(request.initialDirectory).filePath(request.fileName);
    }
    const QString filter = QtNameFilter(request.filter);
    if (request.kind == FileDialogRequest::Kind::kOpen) {
        return QFileDialog::getOpenFileName(parent, request.title, start, filter);
    }
    return QFileDialog::getSaveFileName(parent, request.title, start, filter);
}

}  // namespace zarventa

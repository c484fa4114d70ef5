/*
 * Turns a FileDialogRequest into a modal Qt open or save dialog, rewriting each
 * "description|pattern" filter in Qt's form and joining them with ";;".
 */
#include "platform/qt_file_dialogs.h"

#include <QDir>
#include <QFileDialog>

namespace zarventa {

using namespace Qt::StringLiterals;

QString QtNameFilter(const QString& filter) {
    // Only the first bar splits, so "A|*.a|x" gives "A (*.a|x)"; a filter already in Qt's form
    // passes through unchanged.
    const qsizetype bar = filter.indexOf(u'|');
    if (bar < 0) {
        return filter;
    }
    return QStringLiteral("%1 (%2)").arg(filter.left(bar), filter.mid(bar + 1));
}

QString QtFileDialogs::Choose(QWidget* parent, const FileDialogRequest& request) {
    QString start = request.initialDirectory;
    // The name is joined to the directory so that the dialog opens there with the name filled in.
    if (!request.fileName.isEmpty()) {
        start = QDir(request.initialDirectory).filePath(request.fileName);
    }
    QStringList filters{QtNameFilter(request.filter)};
    for (const QString& more : request.moreFilters) {
        filters << QtNameFilter(more);
    }
    const QString joined = filters.join(u";;"_s);
    // Preselects the request's own filter, which always comes first in the list.
    QString selected = filters.front();
    // The save dialog asks before it replaces an existing file, as Qt's does by default.
    if (request.kind == FileDialogRequest::Kind::kOpen) {
        return QFileDialog::getOpenFileName(parent, request.title, start, joined, &selected);
    }
    return QFileDialog::getSaveFileName(parent, request.title, start, joined, &selected);
}

}  // namespace zarventa

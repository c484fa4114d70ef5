/*
 * Chooses where file dialogs start, walking up from a folder that has gone to the nearest one that
 * still exists.
 */
#include "ui/window/dialog_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zarventa {

QString FirstDialogFolder() {
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) {
        return pictures;
    }
    return QDir::homePath();
}

QString NearestExistingFolder(const QString& folder) {
    QString nearest = QDir::cleanPath(QDir(folder).absolutePath());
    while (!QFileInfo(nearest).isDir()) {
        const QString parent = QFileInfo(nearest).absolutePath();
        // The parent of a root is the root itself, so this ends the walk when no part of the path
        // exists.
        if (parent == nearest) {
            return QDir::rootPath();
        }
        nearest = parent;
    }
    return nearest;
}

void DialogFolder::Remember(const QString& chosenFile) {
    const QString folder = QFileInfo(chosenFile).absolutePath();
    // A folder that is not there is not kept; the one remembered before stays.
    if (QFileInfo(folder).isDir()) {
        path_ = folder;
    }
}

}  // namespace zarventa

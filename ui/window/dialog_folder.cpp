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

void DialogFolder::Remember(const QString& chosenFile) {
    const QString folder = QFileInfo(chosenFile).absolutePath();
    if (QFileInfo(folder).isDir()) {
        path_ = folder;
    }
}

}  // namespace zarventa

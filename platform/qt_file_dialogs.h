#pragma once

#include "platform/file_dialogs.h"

namespace zarventa {

// "BMP|*.bmp" as Qt writes a name filter: "BMP (*.bmp)". A filter without "|" is
// taken as a pattern alone.
QString QtNameFilter(const QString& filter);

// QFileDialog, modal.
class QtFileDialogs final : public FileDialogs {
  public:
    QString Choose(QWidget* parent, const FileDialogRequest& request) override;
};

}  // namespace zarventa

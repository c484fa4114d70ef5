#pragma once

// Showing a plain-text document (the help documents) to the user.

#include <QString>

class QWidget;

namespace zarventa {

class DocumentViewer {
  public:
    virtual ~DocumentViewer() = default;
    // Shows the document at `path`, over `parent` where a window of the program's own
    // shows it. Returns at once: the showing may go on after the call.
    virtual void Show(QWidget* parent, const QString& path) = 0;
};

}  // namespace zarventa

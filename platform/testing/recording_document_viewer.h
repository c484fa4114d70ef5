#pragma once

#include <vector>

#include "platform/document_viewer.h"

namespace zarventa::test_support {

// Shows nothing; keeps which documents it was asked to show.
class RecordingDocumentViewer final : public DocumentViewer {
  public:
    struct ShowRequest {
        QWidget* parent = nullptr;
        QString path;
    };

    void Show(QWidget* parent, const QString& path) override { shown.push_back({parent, path}); }

    std::vector<ShowRequest> shown;
};

}  // namespace zarventa::test_support

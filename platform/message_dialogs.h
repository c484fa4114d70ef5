#pragma once

// Modal message windows with a text and an OK button.

#include <QString>

class QWidget;

namespace zarventa {

// The title that a dialog without a title of its own shows.
inline constexpr char16_t kApplicationTitle[] = u"Zarventa";

struct MessageDialogRequest {
    QString text;
    // Empty: the application's title.
    QString title;
    bool informationIcon = false;
};

class MessageDialogs {
  public:
    virtual ~MessageDialogs() = default;
    // Returns once the user has dismissed the dialog.
    virtual void Show(QWidget* parent, const MessageDialogRequest& request) = 0;
};

}  // namespace zarventa

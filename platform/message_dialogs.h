#pragma once

// Modal message windows with a text and an OK button, and questions with Yes and No.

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
    // A question with a question icon and the buttons Yes and No, No the default. True
    // once the user has answered Yes; closing it answers No.
    virtual bool Ask(QWidget* parent, const MessageDialogRequest& request) = 0;
};

}  // namespace zarventa

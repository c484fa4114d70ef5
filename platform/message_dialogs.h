#pragma once

// Modal message windows with a text and an OK button, questions with Yes and No, and
// the question before unsaved changes are thrown away.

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

// The answers to the question before unsaved changes are thrown away.
enum class UnsavedChangesAnswer { kSave, kDiscard, kCancel };

struct UnsavedChangesRequest {
    QString text;
    // Without Save, only Discard and Cancel are offered (while a command runs, when the
    // picture cannot be saved).
    bool saveOffered = true;
};

class MessageDialogs {
  public:
    virtual ~MessageDialogs() = default;
    // Returns once the user has dismissed the dialog.
    virtual void Show(QWidget* parent, const MessageDialogRequest& request) = 0;
    // A question with a question icon and the buttons Yes and No, No the default. True
    // once the user has answered Yes; closing it answers No.
    virtual bool Ask(QWidget* parent, const MessageDialogRequest& request) = 0;
    // Asks, under the application's title, whether to save changes before they are
    // thrown away: Save (the default), Discard or Cancel. Closing it answers Cancel.
    virtual UnsavedChangesAnswer AskAboutUnsavedChanges(QWidget* parent,
                                                        const UnsavedChangesRequest& request) = 0;
};

}  // namespace zarventa

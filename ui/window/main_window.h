#pragma once

// The main window, frmSteg: keyword and message boxes, the two counters, the picture
// view of the picture document and the three menus. It hosts the Encode and Decode commands and
// runs one at a time; while one runs, the other commands that change the picture, the keyword or
// the message are refused and both boxes are read-only, so a run never sees its input change under
// it. Cancel, Exit, closing and the Help menu stay available. The file commands and the Help menu
// live in FileCommands and HelpCommands.

#include <QMainWindow>
#include <functional>
#include <memory>

#include "platform/platform_services.h"
#include "ui/document/run_state.h"
#include "ui/window/file_command_window.h"
#include "ui/window/run_gate.h"
#include "ui/window/window_commands.h"
#include "ui/window/window_menus.h"

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace zarventa {

class DoubleClickLabel;
class FileCommands;
class FileDropFilter;
class HelpCommands;
class LiveMessageCheck;
class PictureDocument;
class PictureView;
class SessionDocument;
class WindowCommandHost;

class MainWindow final : public QMainWindow, private FileCommandWindow {
    Q_OBJECT

  public:
    MainWindow(PlatformServices services, WindowCommands commands = StandardWindowCommands(),
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // Loads `carrier` into the picture document, shows the picture view and the pixel
    // count. Refused while a command runs.
    bool ShowPicture(CarrierImage carrier) override;

    // Opens the picture at `path` as File > Open does once its dialog has chosen it.
    // Refused while a command runs.
    void OpenPictureFile(const QString& path);

    // Whether a command runs (or was left behind by a close).
    bool Running() const;
    // What a run refuses (docs/run-protocol.md).
    const RunGate& Gate() const { return *gate_; }
    SessionDocument& Session() { return *session_; }
    WindowCommandHost& Host() { return *host_; }
    PictureDocument& Picture();
    const WindowActions& Actions() const { return actions_; }
    const FileCommands& Files() const { return *fileCommands_; }
    LiveMessageCheck& LiveCheck() { return *liveCheck_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // What the file commands take from the window.
    QWidget* DialogParent() override { return this; }
    void ReplaceMessage(std::u16string_view text) override;

    const CarrierImage& Carrier() const;
    // Whether the picture differs from what it was when last opened or saved.
    bool HasUnsavedChanges() const;

    void BuildControls();
    void ConnectCommands();
    // Connects `action` to `handler` through the gate, by the action's row.
    void ConnectThroughGate(QAction* action, std::function<void()> handler);
    void PlaceAtScreenCentre();
    void RunCommand(const std::function<void(CommandHost&)>& command);
    void AllowEditing(bool allowed);
    // The live checks follow every change, except during a run.
    void UpdateLiveCheck();
    void CancelCurrentOperation();
    void ShowPictureWindow();
    // Revert in the picture window; refused while a command runs.
    void RevertPicture();
    void SearchWithoutKeyword();
    // Encode with Function > Protect Message With Keyword on: a weak keyword is asked about
    // first.
    void EncodeProtected();
    void ProtectionChanged(bool on);
    void ClearMessage();

    PlatformServices services_;
    WindowCommands commands_;
    WindowActions actions_;
    // F1, Ctrl+Q and F8, which no menu shows.
    QList<QAction*> windowKeys_;

    QLabel* keywordLabel_ = nullptr;
    QLineEdit* keywordBox_ = nullptr;
    DoubleClickLabel* messageLabel_ = nullptr;
    QPlainTextEdit* messageBox_ = nullptr;
    QLabel* lengthCounter_ = nullptr;
    QLabel* pixelCounter_ = nullptr;
    SessionDocument* session_ = nullptr;  // a child
    std::unique_ptr<RunGate> gate_;
    PictureView* pictureView_ = nullptr;
    FileDropFilter* drops_ = nullptr;

    std::unique_ptr<WindowCommandHost> host_;
    std::unique_ptr<FileCommands> fileCommands_;
    std::unique_ptr<HelpCommands> helpCommands_;
    LiveMessageCheck* liveCheck_ = nullptr;  // a child of the message box
    // The picture held unsaved changes when the running command began.
    bool unsavedBeforeRun_ = false;
    // The question before closing is on screen: a second close waits for its answer.
    bool askingBeforeClosing_ = false;
};

}  // namespace zarventa

#include "ui/window/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "commands/dialog_texts.h"
#include "commands/keyword_check.h"
#include "commands/pixel_count.h"
#include "commands/protected_commands.h"
#include "commands/version.h"
#include "platform/help_documents.h"
#include "platform/qt_text.h"
#include "platform/translated_text.h"
#include "ui/document/session_document.h"
#include "ui/message/live_message_check.h"
#include "ui/message/message_box.h"
#include "ui/picture/picture_document.h"
#include "ui/picture/picture_view.h"
#include "ui/picture/picture_window.h"
#include "ui/window/app_icon.h"
#include "ui/window/double_click_label.h"
#include "ui/window/file_commands.h"
#include "ui/window/file_drop_filter.h"
#include "ui/window/help_commands.h"
#include "ui/window/pixel_counter_text.h"
#include "ui/window/pixel_counter_tip.h"
#include "ui/window/search_dialog.h"
#include "ui/window/window_accessibility.h"
#include "ui/window/window_command_host.h"
#include "ui/window/window_keys.h"
#include "ui/window/window_layout.h"
#include "ui/window/window_shortcut_guard.h"

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;

template <typename Widget>
Widget* Place(Widget* widget, const char* objectName, const QRect& geometry) {
    widget->setObjectName(QString::fromLatin1(objectName));
    widget->setGeometry(geometry);
    return widget;
}

// The largest size of `font`, down to 6 points, in which the labels' captions fit
// their fixed width.
QFont FittingFont(QFont font, std::initializer_list<QString> captions, int width) {
    for (; font.pointSizeF() > 6; font.setPointSizeF(font.pointSizeF() - 0.5)) {
        const QFontMetrics metrics(font);
        if (std::ranges::all_of(captions, [&](const QString& caption) {
                return metrics.horizontalAdvance(caption) <= width;
            })) {
            break;
        }
    }
    return font;
}

QLabel* CounterLabel(QWidget* parent, const char* objectName, const QRect& geometry) {
    auto* label = Place(new QLabel(u"0"_s, parent), objectName, geometry);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

MainWindow::MainWindow(PlatformServices services, WindowCommands commands, QWidget* parent)
    : QMainWindow(parent), services_(services), commands_(std::move(commands)) {
    setObjectName(u"frmSteg"_s);
    setWindowTitle(u"Zarventa v"_s + QString::fromLatin1(kVersion));
    setWindowIcon(AppIcon());
    // The ordinary frame, without a maximize button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    actions_ = AddWindowMenus(*menuBar());
    BuildControls();
    host_ = std::make_unique<WindowCommandHost>(
        HostWidgets{this, keywordBox_, messageBox_, lengthCounter_}, *session_,
        services_.messageDialogs, services_.eventYield);
    const QString programDirectory = QCoreApplication::applicationDirPath();
    fileCommands_ =
        std::make_unique<FileCommands>(static_cast<FileCommandWindow&>(*this), *session_,
                                       services_.fileDialogs, services_.messageDialogs);
    helpCommands_ =
        std::make_unique<HelpCommands>(this, services_.messageDialogs, services_.documentViewer,
                                       HelpDocumentDirectories(programDirectory));
    liveCheck_ = new LiveMessageCheck(*messageBox_, *keywordBox_, *lengthCounter_, host_->Mirror(),
                                      session_->Picture());
    GivePixelCounterToolTip(
        *pixelCounter_, session_->Picture(), [this] { return session_->Origin().file; },
        [this] {
            return session_->Protected()
                       ? TrQ(u"Protect Message With Keyword is on: the message is sealed with "
                             "the keyword, and its envelope takes one pixel per symbol.")
                       : QString();
        });
    MakeWindowAccessible({*keywordLabel_, *keywordBox_, *messageLabel_, *messageBox_,
                          *lengthCounter_, *pixelCounter_, *pictureView_, session_->Picture(),
                          [this] { return session_->Origin().file; }});
    windowKeys_ = AddWindowKeys(*this, actions_, [this] {
        if (!liveCheck_->MoveToNextMark()) {
            return false;
        }
        messageBox_->setFocus();
        return true;
    });
    ConnectCommands();

    resize(layout::kClientArea.width(),
           menuBar()->heightForWidth(layout::kClientArea.width()) + layout::kClientArea.height());
    PlaceAtScreenCentre();
    keywordBox_->setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls() {
    // No layout: the controls keep their places whatever the window's size.
    auto* client = new QWidget(this);
    client->setObjectName(u"clientArea"_s);
    setCentralWidget(client);
    client->setFont(FittingFont(client->font(), {TrQ(u"Keyword:"), TrQ(u"Message:")},
                                layout::kKeywordLabel.width()));

    keywordLabel_ = Place(new QLabel(TrQ(u"Keyword:"), client), "lblKey", layout::kKeywordLabel);
    keywordBox_ =
        Place(new QLineEdit(QStringOf(kDefaultKeyword), client), "txtKey", layout::kKeywordBox);
    keywordBox_->setToolTip(
        TrQ(u"The keyword is no encryption: Function > Search Without Keyword finds a hidden "
            "message without it. It tells a written message from chance by its pixels and its "
            "text, except in a picture of pure noise, where a short code could be chance."));
    messageLabel_ =
        Place(new DoubleClickLabel(TrQ(u"Message:"), client), "lblMsg", layout::kMessageLabel);
    messageBox_ = Place(new MessageBox(client), "rtbMsg", layout::kMessageBox);
    // A tab cannot be hidden in a picture, so Tab moves on instead of typing one.
    messageBox_->setTabChangesFocus(true);
    lengthCounter_ = CounterLabel(client, "lblLn", layout::kLengthCounter);
    pixelCounter_ = CounterLabel(client, "lblLnP", layout::kPixelCounter);
    // The picture before any is opened fills the view in the window colour.
    session_ = new SessionDocument(PictureView::BlankCarrier(client->palette()), this);
    gate_ = std::make_unique<RunGate>(*session_);
    // While a command runs, neither box takes typing.
    connect(session_, &SessionDocument::runStateChanged, this,
            [this](RunState state) { AllowEditing(state == RunState::kIdle); });
    pictureView_ =
        Place(new PictureView(session_->Picture(), client), "picSteg", layout::kPictureView);
    pictureView_->hide();

    setTabOrder(pictureView_, keywordBox_);
    setTabOrder(keywordBox_, messageBox_);

    auto* guard = new WindowShortcutGuard(MenuShortcuts(*menuBar()), this);
    guard->Guard(keywordBox_);
    guard->Guard(messageBox_);
}

void MainWindow::ConnectThroughGate(QAction* action, std::function<void()> handler) {
    connect(action, &QAction::triggered, this, [this, action, handler = std::move(handler)] {
        if (!gate_->RefusesAction(*action)) {
            handler();
        }
    });
}

void MainWindow::ConnectCommands() {
    ConnectThroughGate(actions_.cancel, [this] { CancelCurrentOperation(); });
    ConnectThroughGate(actions_.decode, [this] { RunCommand(commands_.decode); });
    ConnectThroughGate(actions_.encode, [this] {
        if (session_->Protected()) {
            EncodeProtected();
        } else {
            RunCommand(commands_.encode);
        }
    });
    // Toggled, not triggered: the check mark and what it does never part.
    connect(actions_.protect, &QAction::toggled, this, [this](bool on) {
        if (!gate_->RefusesAction(*actions_.protect)) {
            session_->SetProtected(on);
        }
    });
    connect(session_, &SessionDocument::protectionChanged, this,
            [this](bool on) { ProtectionChanged(on); });
    ConnectThroughGate(actions_.exit, [this] { close(); });
    ConnectThroughGate(actions_.open, [this] { fileCommands_->Open(); });
    ConnectThroughGate(actions_.save, [this] { fileCommands_->Save(); });
    ConnectThroughGate(actions_.saveAs, [this] { fileCommands_->SaveAs(); });
    ConnectThroughGate(actions_.loadMessage, [this] { fileCommands_->LoadMessage(); });
    ConnectThroughGate(actions_.showPicture, [this] { ShowPictureWindow(); });
    ConnectThroughGate(actions_.searchWithoutKeyword, [this] { SearchWithoutKeyword(); });
    connect(pictureView_, &PictureView::doubleClicked, this, [this] { ShowPictureWindow(); });
    ConnectThroughGate(actions_.about, [this] { helpCommands_->About(); });
    ConnectThroughGate(actions_.howToUse, [this] { helpCommands_->HowToUse(); });
    ConnectThroughGate(actions_.license, [this] { helpCommands_->License(); });
    drops_ = new FileDropFilter(
        [this] { return gate_->Refuses(GateEntry::kDrop); },
        [this](const QList<QUrl>& links) { fileCommands_->OpenDropped(links); }, this);
    for (QWidget* target : {static_cast<QWidget*>(this), static_cast<QWidget*>(keywordBox_),
                            messageBox_->viewport()}) {
        drops_->Watch(target);
    }
    connect(messageLabel_, &DoubleClickLabel::doubleClicked, this, [this] { ClearMessage(); });
    // The host takes the box's text first: the live checks read it from the host.
    connect(messageBox_, &QPlainTextEdit::textChanged, this,
            [this] { host_->TakeMessageFromBox(); });
    connect(messageBox_, &QPlainTextEdit::textChanged, liveCheck_, [this] { UpdateLiveCheck(); });
    // The keyword box is where the session's keyword is edited: what it holds becomes it.
    session_->SetKeyword(keywordBox_->text().toStdU16String());
    connect(keywordBox_, &QLineEdit::textChanged, session_,
            [this](const QString& text) { session_->SetKeyword(text.toStdU16String()); });
    connect(keywordBox_, &QLineEdit::textChanged, liveCheck_, [this] { UpdateLiveCheck(); });
}

void MainWindow::PlaceAtScreenCentre() {
    const QScreen* where = screen();
    if (where == nullptr) {
        return;
    }
    const QRect available = where->availableGeometry();
    move(available.center() - QPoint(width() / 2, height() / 2));
}

bool MainWindow::Running() const {
    return session_->Run() != RunState::kIdle;
}

PictureDocument& MainWindow::Picture() {
    return session_->Picture();
}

bool MainWindow::ShowPicture(CarrierImage carrier) {
    if (gate_->Refuses(GateEntry::kLoadPicture)) {
        return false;
    }
    const QString pixelCount =
        PixelCounterText(ExactPixelCount(carrier), pixelCounter_->fontMetrics(),
                         pixelCounter_->contentsRect().width());
    session_->Picture().Load(std::move(carrier));
    pictureView_->show();
    pixelCounter_->setText(pixelCount);
    UpdateLiveCheck();
    return true;
}

void MainWindow::OpenPictureFile(const QString& path) {
    if (gate_->Refuses(GateEntry::kLoadPicture)) {
        return;
    }
    fileCommands_->OpenFile(path);
}

const CarrierImage& MainWindow::Carrier() const {
    return session_->Picture().Carrier();
}

bool MainWindow::HasUnsavedChanges() const {
    return session_->Picture().HasChanges();
}

void MainWindow::ReplaceMessage(std::u16string_view text) {
    host_->ReplaceMessage(text);
}

void MainWindow::RunCommand(const std::function<void(CommandHost&)>& command) {
    if (!command) {
        return;
    }
    unsavedBeforeRun_ = HasUnsavedChanges();
    session_->BeginRun();
    liveCheck_->Clear();
    host_->BeginRun();
    command(*host_);
    if (session_->Run() == RunState::kAbandoned) {
        // The window is closed; nothing more is shown or written.
        QCoreApplication::quit();
        return;
    }
    host_->EndRun();
    session_->EndRun();
    UpdateLiveCheck();
}

void MainWindow::EncodeProtected() {
    // A keyword that Encode refuses anyway gets only its refusal.
    const std::u16string keyword = session_->Keyword();
    if (CheckKeyword(keyword).step && IsWeakKeyword(keyword) &&
        !services_.messageDialogs.Ask(
            this,
            {TrQ(u"%1  Encode anyway?").arg(QStringOf(Tr(texts::kWeakKeyword))), {}, false})) {
        return;
    }
    RunCommand(commands_.protectedEncode);
}

void MainWindow::ProtectionChanged(bool on) {
    host_->CountEnvelope(on);
    liveCheck_->SetProtected(on);
    UpdateLiveCheck();
}

void MainWindow::UpdateLiveCheck() {
    if (!gate_->Refuses(GateEntry::kLiveCheck)) {
        liveCheck_->Update();
    }
}

void MainWindow::AllowEditing(bool allowed) {
    keywordBox_->setReadOnly(!allowed);
    messageBox_->setReadOnly(!allowed);
}

void MainWindow::CancelCurrentOperation() {
    RequestCancel(host_->State());
}

void MainWindow::ShowPictureWindow() {
    PictureWindow& window = PictureWindow::Open(session_->Picture(), *this);
    // Files dropped on the picture window open there too.
    drops_->Watch(&window);
    SharePictureWindowKeys(window, MenuItems(*menuBar()) + windowKeys_, *actions_.cancel,
                           [this] { return gate_->Refuses(GateEntry::kEscapeInPicture); });
    connect(&window, &PictureWindow::revertRequested, this, &MainWindow::RevertPicture,
            Qt::UniqueConnection);
}

void MainWindow::RevertPicture() {
    if (gate_->Refuses(GateEntry::kRevert)) {
        return;
    }
    session_->Picture().RevertChanges();
}

void MainWindow::SearchWithoutKeyword() {
    // Window-modal and not waited for: the window goes on painting while the search runs.
    auto* dialog = new SearchDialog(Carrier(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const std::optional<SearchChoice>& chosen = dialog->Chosen();
        if (!chosen || gate_->Refuses(GateEntry::kSearchChoice)) {
            return;
        }
        // The message as one undo step, as Load Message writes it.
        host_->ReplaceMessage(chosen->message);
        if (chosen->keyword) {
            keywordBox_->setText(QString::fromStdU16String(*chosen->keyword));
        }
    });
    dialog->open();
}

void MainWindow::ClearMessage() {
    if (gate_->Refuses(GateEntry::kClearMessage) || host_->Message().empty()) {
        return;
    }
    host_->ReplaceMessage(u"");
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Unsaved changes of the picture are not thrown away without a question; during a
    // run it offers Discard and Cancel only. A run's own half-written pixels cannot be
    // saved anyway: during a run the question is asked only when the picture already
    // held unsaved changes before it began, and otherwise closing ends the run at once.
    if (askingBeforeClosing_) {
        event->ignore();
        return;
    }
    const bool runGoesOn = session_->Run() != RunState::kIdle;
    if (!runGoesOn || unsavedBeforeRun_) {
        askingBeforeClosing_ = true;
        const bool goOn = fileCommands_->AskBeforeThrowingAway(runGoesOn);
        askingBeforeClosing_ = false;
        if (!goOn) {
            event->ignore();
            return;
        }
    }
    // Closing ends the program at once. Keys already on their way to a menu can still
    // reach it after this, and a command that they chose would show its dialog without
    // the window and keep the program alive: no item can be chosen any more.
    for (QAction* action : MenuItems(*menuBar())) {
        action->setEnabled(false);
    }
    // A running command stops at its next yield.
    session_->AbandonRun();
    event->accept();
}

}  // namespace zarventa

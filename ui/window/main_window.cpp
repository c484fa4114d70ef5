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
        HostWidgets{this, keywordBox_, messageBox_, lengthCounter_}, *picture_,
        services_.messageDialogs, services_.eventYield);
    const QString programDirectory = QCoreApplication::applicationDirPath();
    fileCommands_ = std::make_unique<FileCommands>(static_cast<FileCommandWindow&>(*this),
                                                   services_.fileDialogs, services_.messageDialogs);
    helpCommands_ =
        std::make_unique<HelpCommands>(this, services_.messageDialogs, services_.documentViewer,
                                       HelpDocumentDirectories(programDirectory));
    liveCheck_ = new LiveMessageCheck(*messageBox_, *keywordBox_, *lengthCounter_, host_->Mirror(),
                                      *picture_);
    GivePixelCounterToolTip(
        *pixelCounter_, *picture_, [this] { return fileCommands_->PictureFile(); },
        [this] {
            return actions_.protect->isChecked()
                       ? TrQ(u"Protect Message With Keyword is on: the message is sealed with "
                             "the keyword, and its envelope takes one pixel per symbol.")
                       : QString();
        });
    MakeWindowAccessible({*keywordLabel_, *keywordBox_, *messageLabel_, *messageBox_,
                          *lengthCounter_, *pixelCounter_, *pictureView_, *picture_,
                          [this] { return fileCommands_->PictureFile(); }});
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
    picture_ = new PictureDocument(PictureView::BlankCarrier(client->palette()), this);
    pictureView_ = Place(new PictureView(*picture_, client), "picSteg", layout::kPictureView);
    pictureView_->hide();

    setTabOrder(pictureView_, keywordBox_);
    setTabOrder(keywordBox_, messageBox_);

    auto* guard = new WindowShortcutGuard(MenuShortcuts(*menuBar()), this);
    guard->Guard(keywordBox_);
    guard->Guard(messageBox_);
}

void MainWindow::ConnectCommands() {
    connect(actions_.cancel, &QAction::triggered, this, [this] { CancelCurrentOperation(); });
    connect(actions_.decode, &QAction::triggered, this, [this] { RunCommand(commands_.decode); });
    connect(actions_.encode, &QAction::triggered, this, [this] {
        if (actions_.protect->isChecked()) {
            EncodeProtected();
        } else {
            RunCommand(commands_.encode);
        }
    });
    connect(actions_.protect, &QAction::toggled, this, [this](bool on) { ProtectionChanged(on); });
    connect(actions_.exit, &QAction::triggered, this, [this] { close(); });
    connect(actions_.open, &QAction::triggered, this, [this] { fileCommands_->Open(); });
    connect(actions_.save, &QAction::triggered, this, [this] { fileCommands_->Save(); });
    connect(actions_.saveAs, &QAction::triggered, this, [this] { fileCommands_->SaveAs(); });
    connect(actions_.loadMessage, &QAction::triggered, this,
            [this] { fileCommands_->LoadMessage(); });
    connect(actions_.showPicture, &QAction::triggered, this, [this] { ShowPictureWindow(); });
    connect(actions_.searchWithoutKeyword, &QAction::triggered, this,
            [this] { SearchWithoutKeyword(); });
    connect(pictureView_, &PictureView::doubleClicked, this, [this] { ShowPictureWindow(); });
    connect(actions_.about, &QAction::triggered, this, [this] { helpCommands_->About(); });
    connect(actions_.howToUse, &QAction::triggered, this, [this] { helpCommands_->HowToUse(); });
    connect(actions_.license, &QAction::triggered, this, [this] { helpCommands_->License(); });
    drops_ = new FileDropFilter(
        [this] { return Running(); },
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

bool MainWindow::ShowPicture(CarrierImage carrier) {
    if (Running()) {
        return false;
    }
    const QString pixelCount =
        PixelCounterText(ExactPixelCount(carrier), pixelCounter_->fontMetrics(),
                         pixelCounter_->contentsRect().width());
    picture_->Load(std::move(carrier));
    pictureView_->show();
    pixelCounter_->setText(pixelCount);
    UpdateLiveCheck();
    return true;
}

void MainWindow::OpenPictureFile(const QString& path) {
    fileCommands_->OpenFile(path);
}

const CarrierImage& MainWindow::Carrier() const {
    return picture_->Carrier();
}

void MainWindow::PictureSaved() {
    picture_->ForgetChanges();
}

bool MainWindow::HasUnsavedChanges() const {
    return picture_->HasChanges();
}

void MainWindow::ReplaceMessage(std::u16string_view text) {
    host_->ReplaceMessage(text);
}

void MainWindow::RunCommand(const std::function<void(CommandHost&)>& command) {
    if (Running() || !command) {
        return;
    }
    running_ = true;
    unsavedBeforeRun_ = HasUnsavedChanges();
    AllowEditing(false);
    liveCheck_->Clear();
    host_->BeginRun();
    command(*host_);
    if (host_->Abandoned()) {
        // The window is closed; nothing more is shown or written.
        QCoreApplication::quit();
        return;
    }
    host_->EndRun();
    AllowEditing(true);
    running_ = false;
    UpdateLiveCheck();
}

void MainWindow::EncodeProtected() {
    if (Running()) {
        return;
    }
    // A keyword that Encode refuses anyway gets only its refusal.
    const std::u16string keyword = keywordBox_->text().toStdU16String();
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
    if (!Running()) {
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
    PictureWindow& window = PictureWindow::Open(*picture_, *this);
    // Files dropped on the picture window open there too.
    drops_->Watch(&window);
    SharePictureWindowKeys(window, MenuItems(*menuBar()) + windowKeys_, *actions_.cancel,
                           [this] { return Running(); });
    connect(&window, &PictureWindow::revertRequested, this, &MainWindow::RevertPicture,
            Qt::UniqueConnection);
}

void MainWindow::RevertPicture() {
    if (Running()) {
        return;
    }
    picture_->RevertChanges();
}

void MainWindow::SearchWithoutKeyword() {
    if (Running()) {
        return;
    }
    // Window-modal and not waited for: the window goes on painting while the search runs.
    auto* dialog = new SearchDialog(Carrier(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const std::optional<SearchChoice>& chosen = dialog->Chosen();
        if (!chosen || Running()) {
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
    if (Running() || host_->Message().empty()) {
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
    if (!Running() || unsavedBeforeRun_) {
        askingBeforeClosing_ = true;
        const bool goOn = fileCommands_->AskBeforeThrowingAway();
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
    if (Running()) {
        host_->Abandon();
    }
    event->accept();
}

}  // namespace zarventa

/*
 * A top-level window shows the document in a PictureCanvas, with a Show changes switch, a Revert
 * button and the change figures below it. Open reuses the owner's direct-child window or creates
 * and places one, then brings it forward. Document signals drive repaints: a settled update
 * repaints at once, and an unsettled one goes through RepaintSoon, which repaints at most once
 * every kRepaintIntervalMs. Each repaint recomputes the figures. Revert only emits
 * revertRequested, since the window holds the document read-only.
 */
#include "ui/picture/picture_window.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/translated_text.h"
#include "ui/picture/change_figures_text.h"
#include "ui/picture/picture_canvas.h"
#include "ui/picture/picture_document.h"
#include "ui/picture/picture_window_accessibility.h"
#include "ui/picture/picture_window_placement.h"

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;

// The least size PlaceBeside asks for, raised to the window's minimum size hint where that is
// larger.
constexpr QSize kSmallestWindow{320, 240};
// During a run the picture changes at every hand-over of events (about every 8 ms);
// painting a large picture that often would take much of the run's time.
constexpr int kRepaintIntervalMs = 200;

}  // namespace

PictureWindow& PictureWindow::Open(const PictureDocument& picture, QWidget& owner) {
    // Only direct children are searched, by type, so a PictureWindow deeper in the owner's tree is
    // not taken for this one.
    auto* window = owner.findChild<PictureWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (window == nullptr) {
        window = new PictureWindow(picture, owner);
        // Placed only when created; an existing window keeps its position and size.
        window->PlaceBeside(owner);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}

PictureWindow::PictureWindow(const PictureDocument& picture, QWidget& owner)
    : QWidget(&owner, Qt::Window), picture_(picture) {
    setObjectName(u"picture window"_s);
    // The program ends when its main window closes, whether this one is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);

    canvas_ = new PictureCanvas(picture, this);
    canvas_->setObjectName(u"picture"_s);
    showChanges_ = new QCheckBox(TrQ(u"&Show changes"), this);
    showChanges_->setObjectName(u"show changes"_s);
    figures_ = new QLabel(this);
    figures_->setObjectName(u"change figures"_s);
    figures_->setToolTip(
        TrQ(u"Compared with the picture as it was last opened or saved.  PSNR is over all "
            "pixels and their three channels."));
    figures_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    revert_ = new QPushButton(TrQ(u"&Revert"), this);
    revert_->setObjectName(u"revert"_s);
    revert_->setAccessibleName(TrQ(u"Revert"));
    revert_->setAccessibleDescription(
        TrQ(u"Gives every changed pixel back the colour it had when the picture was last opened "
            "or saved."));
    revert_->setToolTip(revert_->accessibleDescription());
    revert_->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(canvas_, 1);
    auto* controls = new QHBoxLayout;
    controls->addWidget(showChanges_);
    controls->addStretch(1);
    controls->addWidget(revert_);
    layout->addLayout(controls);
    layout->addWidget(figures_);

    AddZoomKeys();
    MakePictureWindowAccessible(*canvas_, *figures_, picture);
    connect(showChanges_, &QCheckBox::toggled, canvas_, &PictureCanvas::SetMarkingChanges);
    connect(revert_, &QPushButton::clicked, this, &PictureWindow::revertRequested);
    connect(canvas_, &PictureCanvas::zoomChanged, this, [this] { ShowTitle(); });
    connect(&picture, &PictureDocument::pictureReplaced, this, [this] {
        // A new picture starts fitted to the window, whatever zoom the last one had.
        canvas_->FitToWindow();
        ShowFigures();
    });
    repaintLater_.setSingleShot(true);
    connect(&repaintLater_, &QTimer::timeout, this, [this] { Repaint(); });
    // The figures walk every changed pixel: during a run they follow the throttled
    // repaints, not every yield; at its end they are shown at once.
    connect(&picture, &PictureDocument::pictureUpdated, this, [this](bool settled) {
        // A hidden window skips the work; showEvent recomputes the figures when it appears.
        if (!isVisible()) {
            return;
        }
        if (settled) {
            // Stopping a pending timer prevents a second repaint just after this one.
            repaintLater_.stop();
            Repaint();
        } else {
            RepaintSoon();
        }
    });
    ShowFigures();
    ShowTitle();
    canvas_->setFocus();
}

void PictureWindow::AddZoomKeys() {
    // Each key list becomes a window-wide action, so the keys zoom wherever the focus is within
    // this window.
    const auto add = [this](const QList<QKeySequence>& keys, void (PictureCanvas::*zoom)()) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, canvas_, zoom);
        addAction(action);
    };
    // Ctrl+= as well, since "+" needs Shift on many keyboards.
    add({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)}, &PictureCanvas::ZoomIn);
    add({QKeySequence::ZoomOut}, &PictureCanvas::ZoomOut);
    add({QKeySequence(Qt::CTRL | Qt::Key_0)}, &PictureCanvas::ActualSize);
}

void PictureWindow::PlaceBeside(const QWidget& owner) {
    const CarrierImage& carrier = picture_.Carrier();
    const QScreen* screen = owner.screen();
    const QRect available =
        screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The frame that the window manager will add, taken to be the main window's.
    const QRect main = owner.frameGeometry();
    // The frame's thickness is the owner's frame size minus its client size: a 1000 x 730 frame
    // around 990 x 700 gives 10 x 30.
    const QSize frame = main.size() - owner.size();
    // The picture at 100 % with room for the switch and the figures.
    const QSize wanted(carrier.Width() + 12, carrier.Height() + 70);
    const WindowPlacement place = PlacePictureWindow(
        {available, main, frame, wanted, kSmallestWindow.expandedTo(minimumSizeHint())});
    resize(place.size);
    // A Wayland compositor places every window itself and ignores a move.
    if (!QGuiApplication::platformName().startsWith(u"wayland"_s)) {
        move(place.frameTopLeft);
    }
}

void PictureWindow::showEvent(QShowEvent* event) {
    ShowFigures();
    QWidget::showEvent(event);
}

void PictureWindow::ShowFigures() {
    const ChangeFigures figures = picture_.Changes().Figures(picture_.Carrier());
    figures_->setText(ChangeFiguresText(figures));
    // Revert is offered only while some pixel differs from the reference.
    revert_->setEnabled(figures.changedPixels > 0);
}

void PictureWindow::RepaintSoon() {
    // A pending timer will already repaint, so this update needs nothing more.
    if (repaintLater_.isActive()) {
        return;
    }
    // Before the first repaint the interval counts as passed, so the first update repaints at
    // once. Otherwise, for example, 50 ms after the last repaint the timer waits the remaining 150
    // ms.
    const qint64 since = sinceRepaint_.isValid() ? sinceRepaint_.elapsed() : kRepaintIntervalMs;
    if (since >= kRepaintIntervalMs) {
        Repaint();
    } else {
        repaintLater_.start(static_cast<int>(kRepaintIntervalMs - since));
    }
}

void PictureWindow::Repaint() {
    ShowFigures();
    canvas_->viewport()->update();
    // The clock restarts at every repaint, whether from the timer, a settled update or an
    // immediate RepaintSoon.
    sinceRepaint_.start();
}

void PictureWindow::ShowTitle() {
    const CarrierImage& carrier = picture_.Carrier();
    const QLocale locale;
    // The zoom, in device pixels per picture pixel, is shown with up to four significant digits:
    // 0.123456 reads as 12.35 %.
    setWindowTitle(TrQ(u"Picture %1 \u00D7 %2 at %3 %")
                       .arg(locale.toString(carrier.Width()), locale.toString(carrier.Height()),
                            locale.toString(canvas_->Zoom() * 100, 'g', 4)));
}

}  // namespace zarventa

#include "platform/text_document_window.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextDocument>
#include <algorithm>

#include "platform/translated_text.h"

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;

// The window is as wide as the document's longest line, within these bounds, and this
// many lines high; the screen bounds both.
constexpr int kFewestColumns = 60;
constexpr int kMostColumns = 120;
constexpr int kLines = 40;

int LongestLine(const QString& text) {
    qsizetype longest = 0;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        longest = std::max(longest, line.size());
    }
    return static_cast<int>(std::clamp<qsizetype>(longest, kFewestColumns, kMostColumns));
}

QString CannotRead(const QFile& file) {
    return TrQ(u"the file cannot be read: %1").arg(file.errorString());
}

}  // namespace

TextDocumentResult ReadTextDocument(const QString& path) {
    if (QFileInfo(path).isDir()) {
        return {std::nullopt, TrQ(u"it is a folder, not a file")};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {std::nullopt, CannotRead(file)};
    }
    // One byte more than allowed, so that a file that grows meanwhile is caught too.
    const QByteArray bytes = file.read(kLargestTextDocumentBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        return {std::nullopt, CannotRead(file)};
    }
    if (bytes.size() > kLargestTextDocumentBytes) {
        return {std::nullopt, TrQ(u"the file is larger than 8 MiB, too large for a document")};
    }
    return {QString::fromUtf8(bytes), {}};
}

QWidget* OpenTextDocumentWindow(QWidget* parent, const QString& title, const QString& text) {
    auto* window = new QPlainTextEdit(parent);
    window->setObjectName(u"textDocumentWindow"_s);
    window->setWindowFlag(Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    window->setReadOnly(true);
    window->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The documents are laid out in columns of a fixed-width font.
    window->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    window->setPlainText(text);

    for (const QKeySequence& key :
         {QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)}) {
        auto* shortcut = new QShortcut(key, window);
        QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
    }

    const QFontMetrics metrics(window->font());
    // The text's width and height, and around it the document's margins, the frame and
    // the scroll bar.
    const int around =
        2 * (static_cast<int>(window->document()->documentMargin()) + window->frameWidth()) + 1;
    QSize size(metrics.horizontalAdvance(QString(LongestLine(text), u'M')) + around +
                   window->verticalScrollBar()->sizeHint().width(),
               metrics.lineSpacing() * kLines + around);
    QRect available;
    if (const QScreen* screen = window->screen(); screen != nullptr) {
        available = screen->availableGeometry();
        size = size.boundedTo(available.size() * 9 / 10);
    }
    window->resize(size);
    // Over the window it belongs to, inside the screen.
    if (parent != nullptr && !available.isEmpty()) {
        QRect placed(QPoint(), size);
        placed.moveCenter(parent->window()->geometry().center());
        placed.moveTop(
            std::clamp(placed.top(), available.top(), available.bottom() - size.height()));
        placed.moveLeft(
            std::clamp(placed.left(), available.left(), available.right() - size.width()));
        window->move(placed.topLeft());
    }
    window->show();
    return window;
}

}  // namespace zarventa

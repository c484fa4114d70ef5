#include "platform/text_document_window.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <algorithm>

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;

// Room for the documents' lines of up to 88 characters, and 40 of them.
constexpr int kColumns = 90;
constexpr int kLines = 40;

QString CannotRead(const QFile& file) {
    return u"the file cannot be read: "_s + file.errorString();
}

}  // namespace

TextDocumentResult ReadTextDocument(const QString& path) {
    if (QFileInfo(path).isDir()) {
        return {std::nullopt, u"it is a folder, not a file"_s};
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
        return {std::nullopt, u"the file is larger than 8 MiB, too large for a document"_s};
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
    QSize size(metrics.horizontalAdvance(u'M') * kColumns, metrics.lineSpacing() * kLines);
    if (const QScreen* screen = window->screen(); screen != nullptr) {
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    }
    window->resize(size);
    window->show();
    return window;
}

}  // namespace zarventa

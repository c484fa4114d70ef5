#include "ui/window/search_dialog.h"

#include <QDialogButtonBox>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "codec/pixel_grid.h"
#include "commands/protected_search.h"

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;

constexpr int kPollMilliseconds = 50;
constexpr int kShownMessageLength = 80;

QString ItemText(const FoundMessage& found) {
    const std::optional<std::u16string> label = ProtectedReadingLabel(found.candidate.message);
    QString message = QString::fromStdU16String(found.candidate.message);
    message.replace(u"\r\n"_s, u" / "_s);
    if (message.size() > kShownMessageLength) {
        message = message.left(kShownMessageLength) + u"\u2026"_s;
    }
    message = label ? QString::fromStdU16String(*label) : u"\"%1\""_s.arg(message);
    const QString keyword =
        found.keyword
            ? QString::fromStdU16String(FoundKeywordNote(found.candidate.message, *found.keyword))
            : u"no keyword of up to 8 characters found"_s;
    return u"%1  (step %2, score %3, %4)"_s.arg(message)
        .arg(found.candidate.step)
        .arg(found.candidate.score, 0, 'f', 1)
        .arg(keyword);
}

}  // namespace

SearchDialog::SearchDialog(const CarrierImage& picture, QWidget* parent)
    : QDialog(parent), picture_(picture) {
    setObjectName(u"searchDialog"_s);
    setWindowTitle(u"Search Without Keyword"_s);
    auto* layout = new QVBoxLayout(this);

    status_ = new QLabel(this);
    status_->setObjectName(u"searchStatus"_s);
    status_->setWordWrap(true);
    status_->setText(u"Reading the walk of every step, 0 to %1\u2026"_s.arg(
        static_cast<std::uint64_t>(PixelGrid(picture_).PixelCount()) - 1));
    layout->addWidget(status_);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(u"searchProgress"_s);
    progress_->setAccessibleName(u"Search progress"_s);
    progress_->setRange(0, 1000);
    layout->addWidget(progress_);

    auto* listLabel = new QLabel(u"&Hidden messages found, most likely first:"_s, this);
    layout->addWidget(listLabel);
    list_ = new QListWidget(this);
    list_->setObjectName(u"searchCandidates"_s);
    list_->setAccessibleName(u"Hidden messages found"_s);
    list_->setAccessibleDescription(
        u"Each message with its step, its score and a keyword that opens it"_s);
    listLabel->setBuddy(list_);
    layout->addWidget(list_);

    auto* buttons = new QDialogButtonBox(this);
    use_ = buttons->addButton(u"&Use Message"_s, QDialogButtonBox::AcceptRole);
    use_->setObjectName(u"searchUse"_s);
    use_->setAccessibleDescription(
        u"Puts the chosen message into the message box and its keyword into the keyword box"_s);
    use_->setEnabled(false);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(u"searchCancel"_s);
    layout->addWidget(buttons);
    resize(640, 360);

    connect(buttons, &QDialogButtonBox::accepted, this, [this] { UseSelected(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &SearchDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { UseSelected(); });
    connect(list_, &QListWidget::currentRowChanged, this,
            [this](int row) { use_->setEnabled(row >= 0); });
    // Ctrl+C cancels here as it does in the main window; Escape rejects the dialog.
    auto* stop = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), this);
    connect(stop, &QShortcut::activated, this, &SearchDialog::reject);

    poll_ = new QTimer(this);
    connect(poll_, &QTimer::timeout, this, [this] { ShowProgress(); });
    poll_->start(kPollMilliseconds);

    search_ = std::jthread([this] {
        found_ = FindHiddenMessages(picture_, {0, &cancel_, &stepsDone_});
        finished_.store(true);
    });
}

SearchDialog::~SearchDialog() {
    StopSearch();
}

void SearchDialog::StopSearch() {
    cancel_.store(true);
    if (search_.joinable()) {
        search_.join();
    }
}

void SearchDialog::reject() {
    StopSearch();
    QDialog::reject();
}

void SearchDialog::ShowProgress() {
    if (finished_.load()) {
        poll_->stop();
        ShowResults();
        return;
    }
    const auto count = static_cast<double>(PixelGrid(picture_).PixelCount());
    const double done = count > 0 ? static_cast<double>(stepsDone_.load()) / count : 1;
    // The bar fills only when the messages are listed.
    progress_->setValue(static_cast<int>(std::min(0.999, done) * 1000));
    if (done >= 1) {
        status_->setText(u"Looking for a short keyword for each message found\u2026"_s);
    }
}

void SearchDialog::ShowResults() {
    progress_->setValue(progress_->maximum());
    resultsShown_ = true;
    for (const FoundMessage& found : found_.likely) {
        auto* item = new QListWidgetItem(ItemText(found), list_);
        item->setData(Qt::AccessibleTextRole, item->text());
    }
    const auto count = static_cast<qulonglong>(found_.likely.size());
    if (count == 0) {
        status_->setText(
            u"No hidden message was found: no walk of this picture reads text up to a "
            "terminator. (%1 readings of chance or of flat areas were left out.)"_s.arg(
                found_.unlikelyCount));
        return;
    }
    status_->setText(
        u"%1 likely hidden message(s) found without the keyword. Choose one to put it into "
        "the message box."_s.arg(count));
    list_->setCurrentRow(0);
    list_->setFocus();
}

void SearchDialog::UseSelected() {
    const int row = list_->currentRow();
    if (!resultsShown_ || row < 0 || row >= static_cast<int>(found_.likely.size())) {
        return;
    }
    const FoundMessage& found = found_.likely[static_cast<std::size_t>(row)];
    // A protected message's Base64 is no message to put into the box: only its keyword
    // for the step goes, and a Decode then says that it does not open the message.
    const bool isProtected = ProtectedReadingLabel(found.candidate.message).has_value();
    chosen_ = SearchChoice{isProtected ? std::u16string() : found.candidate.message, found.keyword};
    accept();
}

}  // namespace zarventa

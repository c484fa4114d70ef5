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
#include "platform/translated_text.h"

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;

constexpr int kPollMilliseconds = 50;
constexpr int kShownMessageLength = 80;

QString ItemText(const FoundMessage& found) {
    QString message = QString::fromStdU16String(found.candidate.message);
    message.replace(u"\r\n"_s, u" / "_s);
    if (message.size() > kShownMessageLength) {
        message = message.left(kShownMessageLength) + u"\u2026"_s;
    }
    const QString keyword =
        found.keyword ? TrQ(u"keyword \"%1\"").arg(QString::fromStdU16String(*found.keyword))
                      : TrQ(u"no keyword of up to 8 characters found");
    return TrQ(u"\"%1\"  (step %2, score %3, %4)")
        .arg(message)
        .arg(found.candidate.step)
        .arg(found.candidate.score, 0, 'f', 1)
        .arg(keyword);
}

}  // namespace

SearchDialog::SearchDialog(const CarrierImage& picture, QWidget* parent)
    : QDialog(parent), picture_(picture) {
    setObjectName(u"searchDialog"_s);
    setWindowTitle(TrQ(u"Search Without Keyword"));
    auto* layout = new QVBoxLayout(this);

    status_ = new QLabel(this);
    status_->setObjectName(u"searchStatus"_s);
    status_->setWordWrap(true);
    status_->setText(TrQ(u"Reading the walk of every step, 0 to %1\u2026")
                         .arg(static_cast<std::uint64_t>(PixelGrid(picture_).PixelCount()) - 1));
    layout->addWidget(status_);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(u"searchProgress"_s);
    progress_->setAccessibleName(TrQ(u"Search progress"));
    progress_->setRange(0, 1000);
    layout->addWidget(progress_);

    auto* listLabel = new QLabel(TrQ(u"&Hidden messages found, most likely first:"), this);
    layout->addWidget(listLabel);
    list_ = new QListWidget(this);
    list_->setObjectName(u"searchCandidates"_s);
    list_->setAccessibleName(TrQ(u"Hidden messages found"));
    list_->setAccessibleDescription(
        TrQ(u"Each message with its step, its score and a keyword that opens it"));
    listLabel->setBuddy(list_);
    layout->addWidget(list_);

    auto* buttons = new QDialogButtonBox(this);
    use_ = buttons->addButton(TrQ(u"&Use Message"), QDialogButtonBox::AcceptRole);
    use_->setObjectName(u"searchUse"_s);
    use_->setAccessibleDescription(
        TrQ(u"Puts the chosen message into the message box and its keyword into the keyword box"));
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
        status_->setText(TrQ(u"Looking for a short keyword for each message found\u2026"));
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
            TrQ(u"No hidden message was found: no walk of this picture reads text up to a "
                "terminator. (%1 readings of chance or of flat areas were left out.)")
                .arg(found_.unlikelyCount));
        return;
    }
    status_->setText(
        TrQN("%1 likely hidden message(s) found without the keyword. Choose one to put it "
             "into the message box.",
             "%1 likely hidden message(s) found without the keyword. Choose one to put it "
             "into the message box.",
             count)
            .arg(count));
    list_->setCurrentRow(0);
    list_->setFocus();
}

void SearchDialog::UseSelected() {
    const int row = list_->currentRow();
    if (!resultsShown_ || row < 0 || row >= static_cast<int>(found_.likely.size())) {
        return;
    }
    const FoundMessage& found = found_.likely[static_cast<std::size_t>(row)];
    chosen_ = SearchChoice{found.candidate.message, found.keyword};
    accept();
}

}  // namespace zarventa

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

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;

constexpr int kPollMilliseconds = 50;
constexpr int kShownMessageLength = 80;

// The keyword and the evidence come first, so that a long message never pushes them out
// of sight; the message is cut last.
QString ItemText(const FoundMessage& found) {
    QString message = QString::fromStdU16String(found.candidate.message);
    message.replace(u"\r\n"_s, u" / "_s);
    if (message.size() > kShownMessageLength) {
        message = message.left(kShownMessageLength) + u"\u2026"_s;
    }
    const QString keyword = found.keyword
                                ? u"keyword \"%1\""_s.arg(QString::fromStdU16String(*found.keyword))
                                : u"no keyword of up to 8 characters found"_s;
    return u"%1, %2 bits, step %3:  \"%4\""_s.arg(keyword)
        .arg(found.candidate.score, 0, 'f', 1)
        .arg(found.candidate.step)
        .arg(message);
}

struct ListNames {
    QString object;
    QString accessible;
    QString description;
};

// A list under its label, which names it and gives it its access key.
QListWidget* AddList(QVBoxLayout& layout, const QString& caption, const ListNames& names) {
    auto* label = new QLabel(caption, layout.parentWidget());
    layout.addWidget(label);
    auto* list = new QListWidget(layout.parentWidget());
    list->setObjectName(names.object);
    list->setAccessibleName(names.accessible);
    list->setAccessibleDescription(names.description);
    label->setBuddy(list);
    layout.addWidget(list);
    return list;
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

    list_ =
        AddList(*layout, u"&Hidden messages found, most likely first:"_s,
                {u"searchCandidates"_s, u"Hidden messages found"_s,
                 u"Each written message with its keyword, its evidence in bits and its step"_s});
    chanceList_ =
        AddList(*layout, u"Readings that &could be chance:"_s,
                {u"searchChanceReadings"_s, u"Readings that could be chance"_s,
                 u"Exact readings without enough evidence of writing: each could be a message or "
                 "chance, with its keyword, its evidence in bits and its step"_s});

    auto* buttons = new QDialogButtonBox(this);
    use_ = buttons->addButton(u"&Use Message"_s, QDialogButtonBox::AcceptRole);
    use_->setObjectName(u"searchUse"_s);
    use_->setAccessibleDescription(
        u"Puts the chosen message into the message box and its keyword into the keyword box"_s);
    use_->setEnabled(false);
    close_ = buttons->addButton(QDialogButtonBox::Cancel);
    close_->setObjectName(u"searchCancel"_s);
    layout->addWidget(buttons);
    resize(720, 480);

    connect(buttons, &QDialogButtonBox::accepted, this, [this] { UseSelected(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &SearchDialog::reject);
    for (QListWidget* list : {list_, chanceList_}) {
        connect(list, &QListWidget::itemDoubleClicked, this, [this] { UseSelected(); });
        connect(list, &QListWidget::itemPressed, this, [this, list] {
            lastChosenList_ = list;
            use_->setEnabled(Selected() != nullptr);
        });
        connect(list, &QListWidget::currentRowChanged, this, [this, list](int row) {
            if (row >= 0) {
                lastChosenList_ = list;
            }
            use_->setEnabled(Selected() != nullptr);
        });
    }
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

void SearchDialog::FillList(QListWidget* list, const std::vector<FoundMessage>& found,
                            std::size_t most, bool greyed) {
    for (std::size_t i = 0; i < found.size() && i < most; ++i) {
        auto* item = new QListWidgetItem(ItemText(found[i]), list);
        item->setToolTip(QString::fromStdU16String(found[i].candidate.message));
        if (greyed) {
            item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
            item->setData(Qt::AccessibleTextRole, u"could be chance: "_s + item->text());
        } else {
            item->setData(Qt::AccessibleTextRole, item->text());
        }
    }
}

void SearchDialog::ShowResults() {
    progress_->setValue(progress_->maximum());
    resultsShown_ = true;
    // The search has ended: the button now only closes the dialog.
    close_->setText(u"Close"_s);
    FillList(list_, found_.likely, found_.likely.size(), false);
    FillList(chanceList_, found_.unlikely, kShownChanceReadings, true);
    if (!found_.AnyReading()) {
        status_->setText(
            u"No hidden message was found: no walk of this picture reads text up to a "
            "terminator."_s);
        return;
    }
    if (found_.likely.empty()) {
        status_->setText(
            u"No reading shows enough evidence of writing (%1 bits). The best %2 of %3 exact "
            "readings are listed below: each could be a message or chance."_s
                .arg(found_.writtenFromBits, 0, 'f', 1)
                .arg(chanceList_->count())
                .arg(found_.exactCount));
        chanceList_->setCurrentRow(0);
        chanceList_->setFocus();
        return;
    }
    status_->setText(
        u"%1 written message(s) found without the keyword (at least %2 bits of evidence each). "
        "Choose one to put it into the message box."_s.arg(found_.likely.size())
            .arg(found_.writtenFromBits, 0, 'f', 1));
    list_->setCurrentRow(0);
    list_->setFocus();
}

const FoundMessage* SearchDialog::Selected() const {
    if (!resultsShown_) {
        return nullptr;
    }
    // The list with the focus, else the one last chosen in.
    const QListWidget* focused = list_->hasFocus()         ? list_
                                 : chanceList_->hasFocus() ? chanceList_
                                                           : nullptr;
    for (const QListWidget* list : {focused, static_cast<const QListWidget*>(lastChosenList_)}) {
        if (list == nullptr) {
            continue;
        }
        const int row = list->currentRow();
        const auto& found = list == list_ ? found_.likely : found_.unlikely;
        if (row >= 0 && row < static_cast<int>(found.size())) {
            return &found[static_cast<std::size_t>(row)];
        }
    }
    return nullptr;
}

void SearchDialog::UseSelected() {
    const FoundMessage* found = Selected();
    if (found == nullptr) {
        return;
    }
    chosen_ = SearchChoice{found->candidate.message, found->keyword};
    accept();
}

}  // namespace zarventa

/*
 * Runs FindHiddenMessages on the dialog's own copy of the picture, in a std::jthread that the
 * constructor starts, and polls it from the GUI thread every 50 ms with a QTimer. The thread
 * shares only atomics with the dialog: cancel_ to stop it, stepsDone_ for progress, and finished_,
 * which is set after found_ is written; found_ is read only once finished_ is seen. ShowResults
 * then fills the likely list and the greyed chance list, and makes the first row current. Selected
 * decides which list a choice comes from, and UseSelected stores it in chosen_ and accepts.
 * Rejecting and destruction both go through StopSearch, which sets cancel_ and joins the thread.
 */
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
#include "platform/translated_text.h"

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;

// Progress and the end of the search are noticed at most this late; the search itself never waits
// on the timer.
constexpr int kPollMilliseconds = 50;
// The length, in UTF-16 units, of the message shown in a list row; the full text stays in the
// row's tooltip.
constexpr int kShownMessageLength = 80;

// The keyword and the evidence come first, so that a long message never pushes them out
// of sight; the message is cut last.
QString ItemText(const FoundMessage& found) {
    // Has a value when the reading is a protected message; its byte count then stands in the row
    // in place of the text.
    const std::optional<std::uint64_t> sealedBytes = ProtectedReadingBytes(found.candidate.message);
    QString message = QString::fromStdU16String(found.candidate.message);
    // CR LF pairs become " / " so that a message stays on one row: "hi\r\nyou" shows as "hi /
    // you".
    message.replace(u"\r\n"_s, u" / "_s);
    // For example, 100 units show as the first 80 followed by an ellipsis.
    if (message.size() > kShownMessageLength) {
        message = message.left(kShownMessageLength) + u"\u2026"_s;
    }
    // The command line's search says the same in English, beside its JSON
    // (ProtectedReadingLabel, FoundKeywordNote).
    message = sealedBytes ? TrQN("protected message (%1 bytes), needs its keyword",
                                 "protected message (%1 bytes), needs its keyword", *sealedBytes)
                                .arg(*sealedBytes)
                          : TrQ(u"\"%1\"").arg(message);
    // Three cases: no keyword found, a keyword that reaches a protected message but cannot open
    // it, and a keyword for a plain message.
    const QString keyword =
        !found.keyword ? TrQ(u"no keyword of up to 8 characters found")
        : sealedBytes
            ? TrQ(u"keyword \"%1\" (reaches it, but only the message's own keyword opens it)")
                  .arg(QString::fromStdU16String(*found.keyword))
            : TrQ(u"keyword \"%1\"").arg(QString::fromStdU16String(*found.keyword));
    // TRANSLATORS: %1 the keyword that opens the message (or that none was found), %2 the
    // evidence of writing, %3 the step, %4 the message.
    return TrQ(u"%1, %2 bits, step %3:  %4")
        .arg(keyword)
        .arg(found.candidate.score, 0, 'f', 1)
        .arg(found.candidate.step)
        .arg(message);
}

// The three names a list gets: its object name, and the name and description that a screen reader
// reads.
struct ListNames {
    QString object;
    QString accessible;
    QString description;
};

// A list under its label, which names it and gives it its access key.
QListWidget* AddList(QVBoxLayout& layout, const QString& caption, const ListNames& names) {
    // The widgets are parented to the layout's widget, so the layout must already be set on a
    // widget, as the constructor's layout is.
    auto* label = new QLabel(caption, layout.parentWidget());
    layout.addWidget(label);
    auto* list = new QListWidget(layout.parentWidget());
    list->setObjectName(names.object);
    list->setAccessibleName(names.accessible);
    list->setAccessibleDescription(names.description);
    // The buddy lets the label's & key move the focus to the list.
    label->setBuddy(list);
    layout.addWidget(list);
    return list;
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
    // The steps run from 0 to the pixel count less one. For example, a 100×50 picture reads steps
    // 0 to 4999.
    status_->setText(TrQ(u"Reading the walk of every step, 0 to %1\u2026")
                         .arg(static_cast<std::uint64_t>(PixelGrid(picture_).PixelCount()) - 1));
    layout->addWidget(status_);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(u"searchProgress"_s);
    progress_->setAccessibleName(TrQ(u"Search progress"));
    // The bar counts in thousandths, so progress shows to a tenth of a percent.
    progress_->setRange(0, 1000);
    layout->addWidget(progress_);

    list_ = AddList(*layout, TrQ(u"&Hidden messages found, most likely first:"),
                    {u"searchCandidates"_s, TrQ(u"Hidden messages found"),
                     TrQ(u"Each written message with its keyword, its evidence in bits and its "
                         "step")});
    chanceList_ = AddList(*layout, TrQ(u"Readings that &could be chance:"),
                          {u"searchChanceReadings"_s, TrQ(u"Readings that could be chance"),
                           TrQ(u"Exact readings without enough evidence of writing: each could "
                               "be a message or chance, with its keyword, its evidence in bits "
                               "and its step")});

    auto* buttons = new QDialogButtonBox(this);
    use_ = buttons->addButton(TrQ(u"&Use Message"), QDialogButtonBox::AcceptRole);
    use_->setObjectName(u"searchUse"_s);
    use_->setAccessibleDescription(
        TrQ(u"Puts the chosen message into the message box and its keyword into the keyword box"));
    // Stays disabled until a row is chosen in a filled list, because Selected gives nothing before
    // the results.
    use_->setEnabled(false);
    close_ = buttons->addButton(QDialogButtonBox::Cancel);
    close_->setObjectName(u"searchCancel"_s);
    layout->addWidget(buttons);
    resize(720, 480);

    // accepted is routed to UseSelected rather than accept, so the dialog closes only when a row
    // gives a choice.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { UseSelected(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &SearchDialog::reject);
    // Both lists record which one was last chosen in, so Use Message still knows the list after
    // the focus moves to the button.
    for (QListWidget* list : {list_, chanceList_}) {
        connect(list, &QListWidget::itemDoubleClicked, this, [this] { UseSelected(); });
        connect(list, &QListWidget::itemPressed, this, [this, list] {
            lastChosenList_ = list;
            use_->setEnabled(Selected() != nullptr);
        });
        // Row -1, meaning no current row, does not take over the last choice, but the button is
        // still checked again.
        connect(list, &QListWidget::currentRowChanged, this, [this, list](int row) {
            if (row >= 0) {
                lastChosenList_ = list;
            }
            use_->setEnabled(Selected() != nullptr);
        });
    }
    // Ctrl+C cancels here as it does in the main window; Escape rejects the dialog.
    auto* stop = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), this);
    // Ctrl+C goes through reject, so it stops the search just as Cancel does.
    connect(stop, &QShortcut::activated, this, &SearchDialog::reject);

    poll_ = new QTimer(this);
    connect(poll_, &QTimer::timeout, this, [this] { ShowProgress(); });
    // The timer starts before the thread, so the first poll may come before any step is done.
    poll_->start(kPollMilliseconds);

    // The thread uses picture_ and this dialog's atomics, so it must be joined before they are
    // destroyed, which the destructor does. finished_ is stored only after found_ is assigned.
    search_ = std::jthread([this] {
        // The search is handed cancel_ to watch and stepsDone_ to count its steps in.
        found_ = FindHiddenMessages(picture_, {0, &cancel_, &stepsDone_});
        finished_.store(true);
    });
}

// Joins the thread before the members go, since the thread still writes found_ and the counters. A
// dialog destroyed without reject still stops its search here.
SearchDialog::~SearchDialog() {
    StopSearch();
}

// Sets cancel_ first, so that join waits only until the search notices it. A second call finds the
// thread no longer joinable and returns.
void SearchDialog::StopSearch() {
    cancel_.store(true);
    if (search_.joinable()) {
        search_.join();
    }
}

// Stops the search before closing, so a rejected dialog never leaves the thread reading the
// picture.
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
    // Steps done over the pixel count, one step per pixel. For example, 2500 of 5000 sets the bar
    // to 500. A picture with no pixels counts as done.
    const double done = count > 0 ? static_cast<double>(stepsDone_.load()) / count : 1;
    // The bar fills only when the messages are listed.
    progress_->setValue(static_cast<int>(std::min(0.999, done) * 1000));
    // Every step has been read but the thread has not finished: the status says that keywords are
    // being looked for.
    if (done >= 1) {
        status_->setText(TrQ(u"Looking for a short keyword for each message found\u2026"));
    }
}

void SearchDialog::FillList(QListWidget* list, const std::vector<FoundMessage>& found,
                            std::size_t most, bool greyed) {
    // Lists at most `most` readings: the likely list passes its full size, and the chance list
    // passes kShownChanceReadings.
    for (std::size_t i = 0; i < found.size() && i < most; ++i) {
        auto* item = new QListWidgetItem(ItemText(found[i]), list);
        item->setToolTip(QString::fromStdU16String(found[i].candidate.message));
        if (greyed) {
            // Greyed rows take the palette's disabled text colour but can still be chosen. Screen
            // readers hear "could be chance" before the text, since they cannot hear the colour.
            item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
            item->setData(Qt::AccessibleTextRole, TrQ(u"could be chance: %1").arg(item->text()));
        } else {
            item->setData(Qt::AccessibleTextRole, item->text());
        }
    }
}

void SearchDialog::ShowResults() {
    // The bar fills only here, after the thread has finished, because ShowProgress holds it at 999
    // at most.
    progress_->setValue(progress_->maximum());
    // Set before any row is made current below, so the currentRowChanged that setCurrentRow fires
    // finds a selection and enables Use Message.
    resultsShown_ = true;
    // The search has ended: the button now only closes the dialog.
    close_->setText(TrQ(u"Close"));
    FillList(list_, found_.likely, found_.likely.size(), false);
    FillList(chanceList_, found_.unlikely, kShownChanceReadings, true);
    // With no reading at all, only the status tells of it; no row is made current, so Use Message
    // stays disabled.
    if (!found_.AnyReading()) {
        status_->setText(
            TrQ(u"No hidden message was found: no walk of this picture reads text up to a "
                "terminator."));
        return;
    }
    // Only chance readings were found: the first of them is made current and focused, so Use
    // Message takes it.
    if (found_.likely.empty()) {
        // TRANSLATORS: %1 the bits of evidence that writing needs, %2 how many readings are
        // listed, %3 how many exact readings there were.
        status_->setText(TrQN("No reading shows enough evidence of writing (%1 bits). The best "
                              "%2 of %3 exact readings are listed below: each could be a "
                              "message or chance.",
                              "No reading shows enough evidence of writing (%1 bits). The best "
                              "%2 of %3 exact readings are listed below: each could be a "
                              "message or chance.",
                              found_.exactCount)
                             .arg(found_.writtenFromBits, 0, 'f', 1)
                             .arg(chanceList_->count())
                             .arg(found_.exactCount));
        chanceList_->setCurrentRow(0);
        chanceList_->setFocus();
        return;
    }
    // TRANSLATORS: %1 how many messages were found, %2 the bits of evidence each has at least.
    status_->setText(TrQN("%1 written message(s) found without the keyword (at least %2 bits of "
                          "evidence each). Choose one to put it into the message box.",
                          "%1 written message(s) found without the keyword (at least %2 bits of "
                          "evidence each). Choose one to put it into the message box.",
                          found_.likely.size())
                         .arg(found_.likely.size())
                         .arg(found_.writtenFromBits, 0, 'f', 1));
    // The focus goes to the likely list, so Selected tries it first.
    list_->setCurrentRow(0);
    list_->setFocus();
}

const FoundMessage* SearchDialog::Selected() const {
    // Gives nothing before the results, so a press during the search cannot choose a row.
    if (!resultsShown_) {
        return nullptr;
    }
    // The list with the focus, else the one last chosen in.
    const QListWidget* focused = list_->hasFocus()         ? list_
                                 : chanceList_->hasFocus() ? chanceList_
                                                           : nullptr;
    // The focused list is tried first, then the list last chosen in. A row of -1, or one past the
    // readings, falls through to the next list.
    for (const QListWidget* list : {focused, static_cast<const QListWidget*>(lastChosenList_)}) {
        if (list == nullptr) {
            continue;
        }
        const int row = list->currentRow();
        // Row numbers index the readings directly, because FillList adds them in order from 0; the
        // chance list holds only the first readings of found_.unlikely.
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
    // A protected message's Base64 is no message to put into the box: only its keyword
    // for the step goes, and a Decode then says that it does not open the message.
    const bool isProtected = ProtectedReadingLabel(found->candidate.message).has_value();
    chosen_ =
        SearchChoice{isProtected ? std::u16string() : found->candidate.message, found->keyword};
    // accept is reached only with chosen_ set, so an accepted dialog always carries a choice.
    accept();
}

}  // namespace zarventa

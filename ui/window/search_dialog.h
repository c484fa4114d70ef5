#pragma once

// Function > Search Without Keyword…: reads every walk of the picture on threads of its
// own while the window goes on, shows the progress, and lists the readings that count as
// written, then, greyed in a list of their own, the best that could be chance, each with
// the keyword found for it. Cancel, Escape and Ctrl+C stop the search; once it has
// ended, the button says Close.

#include <QDialog>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "codec/carrier_image.h"
#include "commands/found_messages.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

namespace zarventa {

struct SearchChoice {
    std::u16string message;
    std::optional<std::u16string> keyword;
};

class SearchDialog final : public QDialog {
    Q_OBJECT

  public:
    // Starts the search on a copy of `picture`, so the window's picture may change.
    SearchDialog(const CarrierImage& picture, QWidget* parent);
    ~SearchDialog() override;

    // Whether the search has ended and its messages are listed.
    bool ResultsShown() const { return resultsShown_; }
    // The message chosen with "Use Message", once the dialog is accepted.
    const std::optional<SearchChoice>& Chosen() const { return chosen_; }

    void reject() override;

  private:
    void ShowProgress();
    void ShowResults();
    void UseSelected();
    void StopSearch();
    void FillList(QListWidget* list, const std::vector<FoundMessage>& found, std::size_t most,
                  bool greyed);
    const FoundMessage* Selected() const;

    CarrierImage picture_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    std::atomic<std::uint64_t> stepsDone_{0};
    FoundMessages found_;  // written by the search thread before finished_ is set
    std::jthread search_;

    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QListWidget* list_ = nullptr;
    QListWidget* chanceList_ = nullptr;
    QListWidget* lastChosenList_ = nullptr;
    QPushButton* use_ = nullptr;
    QPushButton* close_ = nullptr;
    QTimer* poll_ = nullptr;
    std::optional<SearchChoice> chosen_;
    bool resultsShown_ = false;
};

}  // namespace zarventa

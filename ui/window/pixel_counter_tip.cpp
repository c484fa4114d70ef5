/*
 * Answers the pixel counter's tooltip requests with the picture's size, the file it came from and
 * an optional note. A filter object, parented to the counter label, handles each ToolTip event. It
 * reads the carrier through the document reference and the file and note through their callbacks
 * at that moment, so the tip follows the current picture.
 */
#include "ui/window/pixel_counter_tip.h"

#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <utility>

#include "commands/pixel_count.h"
#include "platform/translated_text.h"
#include "ui/picture/picture_document.h"

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;

class PixelCounterTip final : public QObject {
  public:
    PixelCounterTip(QLabel& counter, const PictureDocument& picture, std::function<QString()> file,
                    std::function<QString()> note)
        : QObject(&counter),
          counter_(counter),
          picture_(picture),
          file_(std::move(file)),
          note_(std::move(note)) {
        counter.installEventFilter(this);
    }

  protected:
    // Only ToolTip events that are QHelpEvents are answered here; everything else goes to the base
    // filter.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* help =
            event->type() == QEvent::ToolTip ? dynamic_cast<QHelpEvent*>(event) : nullptr;
        if (help != nullptr) {
            QString tip = PixelCounterToolTip(picture_.Carrier(), file_());
            // With no note callback, or an empty note, the tip is the size and file lines only.
            if (const QString note = note_ ? note_() : QString(); !note.isEmpty()) {
                tip += u'\n' + note;
            }
            QToolTip::showText(help->globalPos(), tip, &counter_);
            // Returning true keeps the label from showing a tooltip of its own as well.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QLabel& counter_;
    const PictureDocument& picture_;
    std::function<QString()> file_;
    std::function<QString()> note_;
};

}  // namespace

QString PixelCounterToolTip(const CarrierImage& carrier, const QString& file) {
    // Past seven digits the counter may show a shorter form: the exact count is here.
    const std::uint64_t pixels = ExactPixelCount(carrier);
    // Above 9,999,999 pixels the counter may show the shorter form, so the product is written out.
    // For example, a 5000 × 4000 picture gives "5000 × 4000 = 20000000 pixels".
    const QString size =
        // TRANSLATORS: %L3 instead of %3 writes the count with the locale's digit groups.
        pixels > 9'999'999 ? TrQ(u"%1 \u00d7 %2 = %3 pixels")
                                 .arg(carrier.Width())
                                 .arg(carrier.Height())
                                 .arg(pixels)
                           : TrQ(u"%1 \u00d7 %2 pixels").arg(carrier.Width()).arg(carrier.Height());
    if (file.isEmpty()) {
        return size + TrQ(u"\nNot opened from a file and not saved yet.");
    }
    return size + u'\n' + QDir::toNativeSeparators(file);
}

void GivePixelCounterToolTip(QLabel& counter, const PictureDocument& picture,
                             std::function<QString()> file, std::function<QString()> note) {
    // The tip is owned by the counter through its QObject parent and is deleted with it.
    new PixelCounterTip(counter, picture, std::move(file), std::move(note));
}

}  // namespace zarventa

#include "ui/access/accessible_texts.h"

#include <QAccessibleWidget>
#include <QWidget>
#include <utility>

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;

// Holds the texts as a child of the widget that they describe.
class TextsHolder final : public QObject {
  public:
    TextsHolder(QWidget& widget, AccessibleTexts texts)
        : QObject(&widget), texts_(std::move(texts)) {
        setObjectName(u"accessible texts"_s);
    }

    const AccessibleTexts& Texts() const { return texts_; }

  private:
    AccessibleTexts texts_;
};

const TextsHolder* HolderOf(QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    return object->findChild<TextsHolder*>(u"accessible texts"_s, Qt::FindDirectChildrenOnly);
}

class DescribedWidget final : public QAccessibleWidget {
  public:
    DescribedWidget(QWidget* widget, const TextsHolder& holder)
        : QAccessibleWidget(widget, holder.Texts().role), holder_(holder) {}

    QString text(QAccessible::Text kind) const override {
        const AccessibleTexts& texts = holder_.Texts();
        if (kind == QAccessible::Name && texts.name) {
            return texts.name();
        }
        if (kind == QAccessible::Description && texts.description) {
            return texts.description();
        }
        return QAccessibleWidget::text(kind);
    }

  private:
    const TextsHolder& holder_;
};

QAccessibleInterface* DescribedWidgetFactory(const QString& /*className*/, QObject* object) {
    const TextsHolder* holder = HolderOf(object);
    if (holder == nullptr) {
        return nullptr;
    }
    return new DescribedWidget(qobject_cast<QWidget*>(object), *holder);
}

}  // namespace

void GiveAccessibleTexts(QWidget& widget, AccessibleTexts texts) {
    static const bool installed = [] {
        QAccessible::installFactory(&DescribedWidgetFactory);
        return true;
    }();
    (void)installed;
    new TextsHolder(widget, std::move(texts));
    // A screen reader may already have asked for the widget's standard interface (a
    // label's text was set as it was made); that one goes, so the next question meets
    // the texts.
    QAccessibleInterface* standing = QAccessible::queryAccessibleInterface(&widget);
    if (standing != nullptr && dynamic_cast<DescribedWidget*>(standing) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(standing));
    }
}

QString OneLine(QString text) {
    return text.replace(u'\n', u' ').trimmed();
}

}  // namespace zarventa

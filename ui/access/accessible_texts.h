#pragma once

// Accessible name and description that follow the widget's state, for widgets whose
// standard interface says too little: a counter that reads as a bare number, a view
// that paints a picture. The texts are asked for each time a screen reader reads them,
// so they are never out of date. They are plain text, never HTML.

#include <QAccessible>
#include <QString>
#include <functional>

class QWidget;

namespace zarventa {

struct AccessibleTexts {
    QAccessible::Role role = QAccessible::StaticText;
    std::function<QString()> name;
    std::function<QString()> description;
};

// Gives `widget` these texts in place of its standard accessible interface.
void GiveAccessibleTexts(QWidget& widget, AccessibleTexts texts);

// `text` as one line for a screen reader: line breaks become spaces.
QString OneLine(QString text);

}  // namespace zarventa

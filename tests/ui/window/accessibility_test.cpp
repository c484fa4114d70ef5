// What a screen reader meets in the window and the picture window: every control
// named, the counters and the picture described, the live checks told in words.

#include <QAccessible>
#include <QCheckBox>
#include <QScrollBar>
#include <QTextDocument>
#include <functional>

#include "codec/testing/noisy_carrier.h"
#include "commands/encode_refusal.h"
#include "tests/ui/window_fixture.h"
#include "ui/picture/picture_canvas.h"
#include "ui/picture/picture_window.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

QAccessibleInterface* Accessible(QObject* object) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(found, nullptr);
    return found;
}

// Returns the text a screen reader announces as the object's name; DescriptionOf below returns the
// longer text it reads after the name.
QString NameOf(QObject* object) {
    return Accessible(object)->text(QAccessible::Name);
}

QString DescriptionOf(QObject* object) {
    return Accessible(object)->text(QAccessible::Description);
}

// The roles of what a user reads or works: everything but the frames that hold them.
bool IsControl(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Client:
        case QAccessible::Pane:
        case QAccessible::Window:
        case QAccessible::Dialog:
        case QAccessible::Grouping:
        case QAccessible::Separator:
        case QAccessible::MenuBar:
        case QAccessible::PopupMenu:
        case QAccessible::ToolBar:
        case QAccessible::Application:
            return false;
        // Any role not listed counts as a control, so UnnamedControls requires a name for it; this
        // includes EditableText, Graphic and the roles a scroll bar or check box reports.
        default:
            return true;
    }
}

// Walks the accessible tree below `root` as a screen reader does, calling `visit` on
// every showing interface.
void WalkShowing(QAccessibleInterface* root,
                 const std::function<void(QAccessibleInterface*)>& visit) {
    // An invisible interface stops the walk for its whole subtree, so children of a hidden widget
    // are never visited, whatever state they report themselves.
    if (root == nullptr || root->state().invisible) {
        return;
    }
    // Each item is visited before its children, so the names come out parent first, in child
    // order.
    visit(root);
    for (int i = 0; i < root->childCount(); ++i) {
        WalkShowing(root->child(i), visit);
    }
}

// Gives one line per showing control whose name is empty or only spaces, with its role number and
// its object's name and class ("none" when no object stands behind it), so a failed comparison
// with an empty vector prints which controls lack a name.
std::vector<QString> UnnamedControls(QWidget& top) {
    std::vector<QString> unnamed;
    WalkShowing(Accessible(&top), [&](QAccessibleInterface* item) {
        if (IsControl(item->role()) && item->text(QAccessible::Name).trimmed().isEmpty()) {
            const QObject* object = item->object();
            unnamed.push_back(u"role %1, object %2"_s.arg(item->role())
                                  .arg(object != nullptr ? object->objectName() + u' ' +
                                                               object->metaObject()->className()
                                                         : u"none"_s));
        }
    });
    return unnamed;
}

// Keeps every showing name, frames and repeats included, so callers can count how often a name
// occurs.
std::vector<QString> ShowingNames(QWidget& top) {
    std::vector<QString> names;
    WalkShowing(Accessible(&top), [&](QAccessibleInterface* item) {
        names.push_back(item->text(QAccessible::Name));
    });
    return names;
}

// Checks both the Name and the Description of each showing item, so one item can add two entries;
// text containing "<br" or "&nbsp;" is reported even where Qt::mightBeRichText does not flag it.
std::vector<QString> TextsWithMarkup(QWidget& top) {
    std::vector<QString> found;
    WalkShowing(Accessible(&top), [&](QAccessibleInterface* item) {
        for (const auto kind : {QAccessible::Name, QAccessible::Description}) {
            const QString text = item->text(kind);
            if (Qt::mightBeRichText(text) || text.contains(u"<br"_s) ||
                text.contains(u"&nbsp;"_s)) {
                found.push_back(text);
            }
        }
    });
    return found;
}

// Each box's accessible name must be the exact text of its caption, colon included, and both boxes
// must read as editable text.
TEST_F(WindowTest, TheBoxesAreNamedByTheirLabels) {
    EXPECT_EQ(NameOf(keywordBox), u"Keyword:");
    EXPECT_EQ(NameOf(messageBox), u"Message:");
    EXPECT_EQ(Accessible(keywordBox)->role(), QAccessible::EditableText);
    EXPECT_EQ(Accessible(messageBox)->role(), QAccessible::EditableText);
    // The captions themselves are as they were.
    EXPECT_EQ(Find<QLabel>("lblKey")->text(), u"Keyword:");
    EXPECT_EQ(messageLabel->text(), u"Message:");
}

TEST_F(WindowTest, TheCountersAreNamedForWhatTheyCountAndDescribedAsTheirTooltips) {
    // A 20 × 15 picture gives the pixel counter's 300 below.
    window->ShowPicture(CarrierImage(20, 15));
    TypeMessage(u"abc"_s);
    EXPECT_EQ(lengthCounter->text(), u"3");
    EXPECT_EQ(NameOf(lengthCounter), u"Message length: 3");
    // The description is the tooltip with each line break made a space and the ends trimmed.
    EXPECT_EQ(DescriptionOf(lengthCounter),
              lengthCounter->toolTip().replace(u'\n', u' ').trimmed());
    EXPECT_TRUE(DescriptionOf(lengthCounter).contains(u"symbols"_s));
    EXPECT_TRUE(DescriptionOf(lengthCounter).contains(u"fit with this keyword"_s));

    // The first reason Encode would refuse, in the same words.
    TypeMessage(u"***"_s);
    // Typing "***" after "abc" makes the message "abc***"; the description must hold Encode's
    // refusal for that message, its line breaks made spaces.
    QString refusal = QStringOf(MessageRefusal(u"abc***")->text);
    EXPECT_TRUE(DescriptionOf(lengthCounter).contains(refusal.replace(u'\n', u' ')))
        << DescriptionOf(lengthCounter).toStdString();

    EXPECT_EQ(NameOf(pixelCounter), u"Pixels in the picture: 300");
    EXPECT_TRUE(DescriptionOf(pixelCounter).startsWith(u"20 \u00d7 15 pixels"_s));
    EXPECT_TRUE(DescriptionOf(pixelCounter).contains(u"Not opened from a file"_s));
}

TEST_F(WindowTest, ThePictureViewIsAnImageWithItsSizeAndFile) {
    // The main window's picture view must read as a focusable image, so keyboard users can reach
    // it and hear its size.
    window->ShowPicture(NoisyCarrier(64, 48, 1));
    QAccessibleInterface* picture = Accessible(pictureView);
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(picture->text(QAccessible::Name), u"Picture");
    EXPECT_TRUE(picture->text(QAccessible::Description).startsWith(u"64 \u00d7 48 pixels"_s));
    EXPECT_TRUE(picture->state().focusable);
}

TEST_F(WindowTest, TheMessageBoxDescribesWhatCannotBeHiddenAndWhere) {
    TypeMessage(u"fine"_s);
    EXPECT_EQ(DescriptionOf(messageBox), u"");
    TypeMessage(u"\nab:c;d"_s);
    const QString description = DescriptionOf(messageBox);
    EXPECT_TRUE(
        description.startsWith(u"2 places cannot be hidden; the first is at line 2, "
                               u"column 3: "_s))
        << description.toStdString();
    EXPECT_TRUE(description.contains(
        QStringOf(MessageRefusal(u"fine\r\nab:c;d")->text).replace(u'\n', u' ')));
    EXPECT_TRUE(description.contains(u"F8"_s));
    messageBox->clear();
    EXPECT_EQ(DescriptionOf(messageBox), u"");
    // "one*" ends in an asterisk at column 4: 1 place, given in the singular.
    TypeMessage(u"one*"_s);
    EXPECT_TRUE(DescriptionOf(messageBox)
                    .startsWith(u"1 place cannot be hidden; the first is "
                                u"at line 1, column 4: "_s));
}

TEST_F(WindowTest, NoShowingControlIsUnnamedAndNoTextIsMarkup) {
    window->ShowPicture(NoisyCarrier(300, 200, 2));
    // Enough lines to show the message box's scroll bar.
    TypeMessage(u"a\nb\nc\nd\ne\nf\ng\nh\nfour;marks:here\n"_s);
    Action("mnuShowPicture")->trigger();
    auto* pictureWindow = window->findChild<PictureWindow*>();
    ASSERT_NE(pictureWindow, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pictureWindow));
    pictureWindow->Canvas().ActualSize();
    // Zooming in past 100 % makes the picture larger than the viewport, so the canvas shows its
    // scroll bars.
    pictureWindow->Canvas().ZoomIn();  // scroll bars
    // Lets the pending layout and show events run, so the scroll bars are showing when the walk
    // starts.
    QApplication::processEvents();

    // The walk reaches the controls, the scroll bars included.
    const std::vector<QString> inWindow = ShowingNames(*window);
    for (const QString& name : {u"Keyword:"_s, u"Message:"_s, u"Picture"_s,
                                u"Pixels in the picture: 60000"_s, u"Function"_s}) {
        EXPECT_GE(std::ranges::count(inWindow, name), 1) << name.toStdString();
    }
    // Exactly one such name, so only the message box's vertical scroll bar reads this way.
    EXPECT_EQ(std::ranges::count(inWindow, u"Message, scroll up and down"_s), 1);
    const std::vector<QString> inPictureWindow = ShowingNames(*pictureWindow);
    for (const QString& name : {u"Picture"_s, u"Show changes"_s, u"Picture, scroll sideways"_s}) {
        EXPECT_EQ(std::ranges::count(inPictureWindow, name), 1) << name.toStdString();
    }

    for (QWidget* top :
         {static_cast<QWidget*>(window.get()), static_cast<QWidget*>(pictureWindow)}) {
        // Labels each failure with the window it came from.
        SCOPED_TRACE(top->objectName().toStdString());
        EXPECT_EQ(UnnamedControls(*top), std::vector<QString>{});
        EXPECT_EQ(TextsWithMarkup(*top), std::vector<QString>{});
    }
}

TEST_F(WindowTest, ThePictureWindowsCanvasIsAnImageDescribedBySizeZoomAndChanges) {
    window->ShowPicture(NoisyCarrier(64, 48, 1));
    Action("mnuShowPicture")->trigger();
    auto* pictureWindow = window->findChild<PictureWindow*>();
    ASSERT_NE(pictureWindow, nullptr);
    PictureCanvas& canvas = pictureWindow->Canvas();
    canvas.ActualSize();
    QAccessibleInterface* picture = Accessible(&canvas);
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(picture->text(QAccessible::Name), u"Picture");
    // At 100 % with nothing encoded yet, the description names the size, the zoom and "no
    // changes".
    EXPECT_TRUE(picture->text(QAccessible::Description)
                    .startsWith(u"64 \u00d7 48 pixels at 100 %; changes: no changes."_s))
        << picture->text(QAccessible::Description).toStdString();
    // One zoom step from 100 % gives 150 %.
    canvas.ZoomIn();
    EXPECT_TRUE(picture->text(QAccessible::Description).contains(u"at 150 %"_s));

    window->Host().ReplaceMessage(u"Hi");
    Action("mnuEncode")->trigger();
    EXPECT_TRUE(picture->text(QAccessible::Description)
                    .contains(pictureWindow->findChild<QLabel*>(u"change figures"_s)->text()));
    EXPECT_FALSE(picture->text(QAccessible::Description).contains(u"no changes"_s));
    EXPECT_EQ(NameOf(pictureWindow->findChild<QCheckBox*>(u"show changes"_s)), u"Show changes");
}

}  // namespace
}  // namespace zarventa::test_support

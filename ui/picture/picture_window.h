#pragma once

// The picture window: the whole carrier, zoomed and panned at will, and what the
// commands changed in it since it was last opened or saved. It stands beside the main
// window without blocking it, follows every change of the picture (each Encode, Open
// and Save), and goes with the main window.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace zarventa {

class PictureCanvas;
class PictureDocument;

class PictureWindow final : public QWidget {
    Q_OBJECT

  public:
    // Shows the picture window of `owner`, made at the first call, and brings it to the
    // front.
    static PictureWindow& Open(const PictureDocument& picture, QWidget& owner);

    PictureCanvas& Canvas() { return *canvas_; }

  signals:
    // The user asked to give every changed pixel its colour as last opened or saved.
    void revertRequested();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    PictureWindow(const PictureDocument& picture, QWidget& owner);

    void AddZoomKeys();
    void PlaceBeside(const QWidget& owner);
    void ShowFigures();
    void RepaintSoon();
    void Repaint();
    void ShowTitle();

    const PictureDocument& picture_;
    PictureCanvas* canvas_ = nullptr;
    QCheckBox* showChanges_ = nullptr;
    QLabel* figures_ = nullptr;
    QPushButton* revert_ = nullptr;
    QTimer repaintLater_;
    QElapsedTimer sinceRepaint_;
};

}  // namespace zarventa

#pragma once

// The picture window's view of the carrier: the whole picture scaled to fit until the
// user zooms (wheel, ZoomIn, ZoomOut, ActualSize), panned with the scroll bars or by
// dragging. It paints straight from the carrier's memory, and can mark every changed
// pixel in a colour that stands out, a few screen pixels each at any zoom.

#include <QAbstractScrollArea>
#include <QPoint>

namespace zarventa {

class PictureDocument;

class PictureCanvas final : public QAbstractScrollArea {
    Q_OBJECT

  public:
    // The colour of the marks: pure magenta, rare in photographs and far from any
    // colour an encode leaves.
    static constexpr QRgb kMarkColour = 0xFFFF00FFu;
    static constexpr double kLargestZoom = 64;

    // Shows `picture`, which outlives the canvas.
    PictureCanvas(const PictureDocument& picture, QWidget* parent);

    // Picture pixels to device pixels: 1 shows one picture pixel on one pixel of the
    // screen, whatever the screen's scale.
    double Zoom() const { return zoom_; }
    bool FitsWindow() const { return fitting_; }
    void ZoomIn();
    void ZoomOut();
    void ActualSize();
    // Back to the whole picture scaled to the window.
    void FitToWindow();

    void SetMarkingChanges(bool marking);
    bool MarkingChanges() const { return marking_; }

    // Where pixel (x, y)'s top-left corner lies in the viewport.
    QPoint ViewportPositionOf(int x, int y) const;

  signals:
    void zoomChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool event(QEvent* event) override;

  private:
    // Picture pixels to the viewport's (device-independent) pixels.
    double Scale() const;
    double FitZoom() const;
    double SmallestZoom() const;
    // Sets the zoom, keeping the picture point under `anchor` (viewport coordinates)
    // where it is.
    void SetZoom(double zoom, QPointF anchor);
    QSize ScaledSize() const;
    // The viewport position of the picture's top-left corner: centred when the scaled
    // picture is smaller than the viewport, else moved by the scroll bars.
    QPoint Origin() const;
    void UpdateScrollBars();
    void PaintMarks(QPainter& painter) const;

    const PictureDocument& picture_;
    double zoom_ = 1;
    bool fitting_ = true;
    bool marking_ = false;
    QPoint dragFrom_;
    QPoint scrollAtDragStart_;
    bool dragging_ = false;
    int wheelAngle_ = 0;
};

}  // namespace zarventa

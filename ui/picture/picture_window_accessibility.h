#pragma once

// What a screen reader learns of the picture window: the canvas is an image named
// "Picture", described by the picture's size, the zoom and the change figures.

class QLabel;

namespace zarventa {

class PictureCanvas;
class PictureDocument;

void MakePictureWindowAccessible(PictureCanvas& canvas, const QLabel& figures,
                                 const PictureDocument& picture);

}  // namespace zarventa

#pragma once

// What a screen reader learns of the main window's controls beyond their captions: the
// boxes are named by their labels, the counters by what they count, with what their
// tooltips say, and the picture view is an image with its size and file.

#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace zarventa {

class PictureDocument;
class PictureView;

struct AccessibleWindowParts {
    QLabel& keywordLabel;
    QLineEdit& keywordBox;
    QLabel& messageLabel;
    QPlainTextEdit& messageBox;
    QLabel& lengthCounter;
    QLabel& pixelCounter;
    PictureView& pictureView;
    const PictureDocument& picture;
    // The file that the picture was last opened from or saved to, or empty.
    std::function<QString()> pictureFile;
};

void MakeWindowAccessible(const AccessibleWindowParts& parts);

}  // namespace zarventa

#pragma once

// The window's fixed layout, in pixels from the top-left corner of the client area.
// Nothing follows the window's size: the controls keep these places.

#include <QRect>
#include <QSize>

namespace zarventa::layout {

inline constexpr QSize kClientArea{402, 397};

inline constexpr QRect kKeywordLabel{0, 0, 49, 17};
inline constexpr QRect kKeywordBox{56, 0, 345, 19};
inline constexpr QRect kMessageLabel{0, 24, 49, 17};
inline constexpr QRect kMessageBox{56, 24, 345, 65};
inline constexpr QRect kLengthCounter{0, 40, 49, 17};
inline constexpr QRect kPixelCounter{0, 72, 49, 17};
inline constexpr QRect kPictureView{0, 96, 400, 300};

}  // namespace zarventa::layout

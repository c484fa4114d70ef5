#pragma once

// The line under the picture window's "Show changes" switch.

#include <QLocale>
#include <QString>

#include "ui/picture/picture_changes.h"

namespace zarventa {

// "no changes", or "N pixels changed, largest channel change C, PSNR P dB" with the
// numbers written in `locale`'s way.
QString ChangeFiguresText(const ChangeFigures& figures, const QLocale& locale = QLocale());

}  // namespace zarventa

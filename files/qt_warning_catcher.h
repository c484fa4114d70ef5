#pragma once

// Qt 6.4's image readers report a damaged file only as a warning and still hand back a
// picture: a JPEG cut short gives qWarning("Corrupt JPEG data: premature end of data
// segment") and a picture padded with grey, with QImageReader::error() unset. And its
// PNG reader leaves libpng's own error handler in place, which prints "libpng error:
// ..." straight onto standard error. While one of these lives, Qt's warnings are caught
// instead of printed, and what is written to standard error (descriptor 2) goes into a
// memory file instead of the user's terminal, so that the reader's caller can refuse the
// picture and say so in its own words.

#include <QtGlobal>

namespace zarventa {

class QtWarningCatcher {
  public:
    QtWarningCatcher();
    ~QtWarningCatcher();
    QtWarningCatcher(const QtWarningCatcher&) = delete;
    QtWarningCatcher& operator=(const QtWarningCatcher&) = delete;

    // Whether a Qt warning (or worse) came since this was made. (What libpng prints
    // comes with a failed read, which says so itself.)
    bool Caught() const;

  private:
    QtMessageHandler previous_;
    int caughtBefore_;
    int savedError_ = -1;   // the real standard error while ours is the memory file
    int memoryError_ = -1;  // the memory file
};

}  // namespace zarventa

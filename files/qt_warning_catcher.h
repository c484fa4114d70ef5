#pragma once

// Qt 6.4's image readers report a damaged file (a JPEG or PNG cut short, say) only
// through qWarning, with the library's own words ("Corrupt JPEG data: premature end of
// data segment"), and still hand back a picture padded with grey; QImageReader::error()
// stays unset. While one of these lives, such warnings are caught instead of printed, so
// that the reader's caller can refuse the picture and say so in its own words.

#include <QtGlobal>

namespace zarventa {

class QtWarningCatcher {
  public:
    QtWarningCatcher();
    ~QtWarningCatcher();
    QtWarningCatcher(const QtWarningCatcher&) = delete;
    QtWarningCatcher& operator=(const QtWarningCatcher&) = delete;

    // Whether a warning (or worse) came since this was made.
    bool Caught() const;

  private:
    QtMessageHandler previous_;
    int caughtBefore_;
};

}  // namespace zarventa

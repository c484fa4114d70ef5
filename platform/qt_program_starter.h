#pragma once

#include "platform/program_starter.h"

namespace zarventa {

// QProcess::startDetached: the program outlives this one.
class QtProgramStarter final : public ProgramStarter {
  public:
    bool Start(const QString& program, const QStringList& arguments) override;
};

}  // namespace zarventa

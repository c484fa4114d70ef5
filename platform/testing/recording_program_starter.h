#pragma once

#include <vector>

#include "platform/program_starter.h"

namespace zarventa::test_support {

// Starts nothing; keeps what it was asked to start.
class RecordingProgramStarter final : public ProgramStarter {
  public:
    struct StartRequest {
        QString program;
        QStringList arguments;
    };

    bool Start(const QString& program, const QStringList& arguments) override {
        started.push_back({program, arguments});
        return startSucceeds;
    }

    std::vector<StartRequest> started;
    bool startSucceeds = true;
};

}  // namespace zarventa::test_support

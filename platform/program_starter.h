#pragma once

// Starting another program without waiting for it.

#include <QString>
#include <QStringList>

namespace zarventa {

class ProgramStarter {
  public:
    virtual ~ProgramStarter() = default;
    // Starts `program` with `arguments`, each handed over as it is (no shell), and
    // returns whether it started.
    virtual bool Start(const QString& program, const QStringList& arguments) = 0;
};

}  // namespace zarventa

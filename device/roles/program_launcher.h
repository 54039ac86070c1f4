#pragma once

#include <QString>

// Starts the program a launch button holds. The desktop's implementation is in platform/.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Returns whether the program was started.
    virtual bool Launch(const QString& program) = 0;
};

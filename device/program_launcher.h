#pragma once

#include <QString>

// Starts the program a launch button holds.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Returns whether the program was started.
    virtual bool Launch(const QString& program) = 0;
};

// Runs exactly the given path as a detached process, without arguments and without a shell, so
// nothing in the path is interpreted.
class DetachedProgramLauncher final : public ProgramLauncher {
public:
    bool Launch(const QString& program) override;
};

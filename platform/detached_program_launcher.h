#pragma once

#include "device/roles/program_launcher.h"

// Runs exactly the given path as a detached process, without arguments and without a shell, so
// nothing in the path is interpreted.
class DetachedProgramLauncher final : public ProgramLauncher {
public:
    bool Launch(const QString& program) override;
};

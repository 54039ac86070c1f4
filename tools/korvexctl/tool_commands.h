#pragma once

#include <QStringList>

class ToolRun;

// The commands; args are the command's own arguments (after its name). Each returns the exit code.
int RunDevices(ToolRun& run, const QStringList& args);
int RunStatus(ToolRun& run, const QStringList& args);
int RunProfile(ToolRun& run, const QStringList& args);
int RunApply(ToolRun& run, const QStringList& args);
int RunSet(ToolRun& run, const QStringList& args);
int RunReset(ToolRun& run, const QStringList& args);
int RunMacro(ToolRun& run, const QStringList& args);
int RunUdevRules(ToolRun& run, const QStringList& args);
int RunDoctor(ToolRun& run, const QStringList& args);
int RunPair(ToolRun& run, const QStringList& args);
int RunFirmware(ToolRun& run, const QStringList& args);
int RunLanguage(ToolRun& run, const QStringList& args);
int RunConfig(ToolRun& run, const QStringList& args);
int RunWatch(ToolRun& run, const QStringList& args);

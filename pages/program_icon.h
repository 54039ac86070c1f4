#pragma once

#include <QIcon>
#include <QString>

// The folder of the drawn program icons below the program folder, one file per size
// ("korvex_16.png", "korvex_32.png", ...).
inline constexpr const char* kProgramIconFolder = "skins/icon";

// The program's icon with every size found in the icon folder; a null icon when there is none.
QIcon ProgramIcon();

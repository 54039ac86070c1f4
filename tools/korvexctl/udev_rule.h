#pragma once

#include <QString>

// The udev rule shipped in packaging/, as built into the tool.
QString UdevRuleText();

#pragma once

#include "device/discovery/connection_kind.h"

#include <QString>
#include <QStringList>

#include <vector>

// Pieces of command-line parsing shared by the window program and the command-line tool.

// "--name=value" or "--name value"; advances i past a separate value. An absent or empty value sets
// error and returns false.
bool TakeOptionValue(const QStringList& args, int& i, const QString& name, QString& value, QString& error);

// Whether arg is the option name, alone or with "=value".
bool MatchesOption(const QString& arg, const QString& name);

// Adds the kinds of a comma list ("wired,ble") to kinds, each once; returns an error text, empty on
// success.
QString ParseConnectionKinds(const QString& list, std::vector<ConnectionKind>& kinds);

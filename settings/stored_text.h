#pragma once

#include <QString>
#include <QStringView>

struct ProfileRecord;

// Texts the user names (profile names, button labels, launch paths, macro names) are stored as the
// rest of one line of a settings file. A carriage return or line feed inside one would split that line
// and shift every line after it, so such texts are refused where they are set; every place that sets
// one (the command-line tool, the dialogs) asks here.

// Whether the text holds a carriage return or a line feed.
bool HoldsLineBreak(QStringView text);

// The refusal for a text that holds a line break, naming it by what ("the launch path"); empty when the
// text can be stored.
QString LineBreakRefusal(QStringView what, QStringView text);

// The refusal for the first text of the profile that cannot be stored (its name, a button's label,
// launch path or macro name); empty when every one can.
QString ProfileTextRefusal(const ProfileRecord& profile);

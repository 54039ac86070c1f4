#pragma once

#include "settings/profile_record.h"

#include <QByteArray>
#include <QString>

class TextFileReader;

// The profile file (.psf): "[Setting]", the 23 options, then the DPI, polling, lighting and button
// lines in a fixed order. Lines are taken by position; key texts after the options are never compared,
// except to find where a user-named text (profile name, button label, launch path, macro name) that an
// older version wrote with a line break inside ends.

// The file's lines for a profile, header first.
QStringList ProfileFileLines(const ProfileRecord& profile);

// The bytes of the file WriteProfileFile writes.
QByteArray ProfileFileBytes(const ProfileRecord& profile);

// Writes the whole profile; false when the file cannot be created or written.
[[nodiscard]] bool WriteProfileFile(const ProfileRecord& profile, const QString& path);

// Reads a profile into the record, field by field in file order. On failure the fields read so far have
// been changed and the rest are untouched; the caller decides how to recover. The macro's loop settings,
// own index and device action count are not in the file and stay as they were. why (when given)
// receives the reason of a failure: the line and what is wrong with it ("line 3 (GameFile1) has no
// \"=\"", "the file ends after line 40, before button 6's lines").
[[nodiscard]] bool ReadProfileFile(TextFileReader& reader, ProfileRecord& profile, QString* why = nullptr);
[[nodiscard]] bool ReadProfileFile(const QString& path, ProfileRecord& profile, QString* why = nullptr);

#pragma once

#include "settings/save_result.h"
#include "settings/text_table.h"

#include <QString>

// SaveResult::Describe in the words of a language file: "default1.psf not written (Permission
// denied); config.ini, default0.psf left as they were". The system's reason is the C library's
// (in its locale); a reason of the program's own is the language's text for it.
QString DescribeSaveResult(const SaveResult& result, const TextTable& texts);

// The notice of a failed save: which files in folder were written and which were not, and that the
// mouse keeps what it was sent.
QString SaveFailedNotice(const SaveResult& result, const QString& folder, const TextTable& texts);

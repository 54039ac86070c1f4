#pragma once

// The macro record is shared by the profile record and the macro library, so it lives in settings/.
// New code includes settings/macro_record.h; this header only forwards to it.
#include "settings/macro_record.h"

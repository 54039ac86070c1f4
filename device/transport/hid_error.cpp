#include "device/transport/hid_error.h"

#include <system_error>

std::string HidError::Text() const {
    // The generic category gives strerror's text without strerror's shared buffer.
    return call + ": " + std::generic_category().message(errorNumber);
}

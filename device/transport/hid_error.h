#pragma once

#include <optional>
#include <string>
#include <string_view>

// Why a device call failed: the system call as it is named in messages and its errno value.
struct HidError {
    std::string call; // "ioctl (SFEATURE)", "ioctl (GFEATURE)"
    int errorNumber = 0;

    // "ioctl (SFEATURE): No such device".
    std::string Text() const;
    bool operator==(const HidError&) const = default;
};

// The call names of the two feature report calls.
inline constexpr std::string_view kSetFeatureCall = "ioctl (SFEATURE)";
inline constexpr std::string_view kGetFeatureCall = "ioctl (GFEATURE)";

// The result of a feature report call: done, or the error that stopped it.
class HidResult {
public:
    HidResult() = default;
    static HidResult Failed(std::string_view call, int errorNumber) {
        HidResult result;
        result.m_error = HidError{std::string(call), errorNumber};
        return result;
    }

    bool Ok() const { return !m_error; }
    explicit operator bool() const { return Ok(); }
    const std::optional<HidError>& Error() const { return m_error; }

private:
    std::optional<HidError> m_error;
};

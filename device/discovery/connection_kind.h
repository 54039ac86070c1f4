#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The three ways the mouse can be attached. The order of the enumerators is the priority of the
// command channel: the cable first, then Bluetooth LE, then the 2.4 GHz receiver.
enum class ConnectionKind : uint8_t { Wired = 0, Ble = 1, Receiver = 2 };

inline constexpr int kConnectionKinds = 3;
inline constexpr uint16_t kMouseVendorId = 0x04F3;
inline constexpr uint16_t kCommandUsagePage = 0x000A;
inline constexpr uint16_t kInputReportLength = 32;

struct ConnectionKindInfo {
    ConnectionKind kind;
    uint16_t productId;
    std::string_view name; // as packet traces and the command-line tool write it
};

// One row per kind, in channel priority order.
inline constexpr std::array<ConnectionKindInfo, kConnectionKinds> kConnectionKindTable{{
    {ConnectionKind::Wired, 0x026E, "wired"},
    {ConnectionKind::Ble, 0x026D, "ble"},
    {ConnectionKind::Receiver, 0x026F, "receiver"},
}};

constexpr const ConnectionKindInfo& InfoOf(ConnectionKind kind) {
    return kConnectionKindTable[static_cast<size_t>(kind)];
}

constexpr std::optional<ConnectionKind> KindOfProductId(uint16_t productId) {
    for (const auto& info : kConnectionKindTable)
        if (info.productId == productId)
            return info.kind;
    return std::nullopt;
}

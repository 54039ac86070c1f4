#pragma once

#include "device/discovery/connection_kind.h"
#include "device/transport/clock.h"
#include "device/transport/hid_backend.h"
#include "sim/sim_flash.h"
#include "sim/sim_mouse.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Faults one connection of the simulated mouse can show on feature report 6.
struct SimFaults {
    bool silent = false;         // never answers: every get fails
    bool nak = false;            // answers with byte 1 = 0
    int ackOnTry = 1;            // a packet is acknowledged only from its k-th try on
    bool foreignReply = false;   // the acknowledgement differs from the packet in every byte
    int disconnectAfterGets = 0; // the connection goes away right after its n-th get (0: never)
    int setError = 0;            // errno every set fails with; the packet does not reach the mouse
    int getError = 0;            // errno every get fails with
};

// The simulated mouse as a HidBackend: per connection kind (cable, receiver, Bluetooth LE) a command
// interface (usage page 0x000A), an input interface (input report length 32) and an ordinary mouse
// interface that the program ignores. Kinds can be connected and disconnected at run time.
//
// Every feature report the host sets is written to the packet trace as one line: the connection name
// (wired, ble or receiver), one space, the report's bytes in lowercase hexadecimal without separators;
// a set that failed is followed by " failed: " and its error ("ioctl (SFEATURE): Broken pipe").
// A get of a silent mouse fails with ETIMEDOUT, calls on a connection that went away with ENODEV.
class SimHidBackend final : public HidBackend {
public:
    SimHidBackend();
    ~SimHidBackend() override;

    // The connection kinds.
    void Connect(ConnectionKind kind);
    void Disconnect(ConnectionKind kind);
    bool IsConnected(ConnectionKind kind) const;
    static std::string CommandPath(ConnectionKind kind);
    static std::string InputPath(ConnectionKind kind);
    static uint16_t ProductId(ConnectionKind kind);

    // Also starts the counting of gets and tries afresh.
    void SetFaults(ConnectionKind kind, const SimFaults& faults);

    // A copy of the mouse's state.
    SimMouseState State() const;
    int RejectedPackets() const;
    std::string LastRejection() const;
    int PairRequests() const;

    // The mouse's own changes; each emits input report 4 on every connected input interface.
    void PressDpiButton();
    void PressRateButton();
    void SetBattery(uint8_t level, uint8_t chargeState);
    void SetLinked(bool linked); // the mouse's link to the receiver
    void SetSensorCode(uint8_t code);
    void SetBodyColour(uint8_t colour);
    void PressLaunchKey(uint8_t button);
    // Whether the mouse answers a pairing request on the receiver by linking to it (the default).
    void SetPairable(bool pairable);
    // Reported in the status report.
    void SetFirmwareFlags(uint8_t a, uint8_t b);

    // The flash behind the cable interface (report 0xBF). After a restart the cable interface leaves
    // and comes back kRestartTime later on the backend's clock, running what was committed.
    static constexpr std::chrono::milliseconds kRestartTime{3000};
    // The clock the restart is timed on (real time until set); it must outlive the backend.
    void SetClock(const Clock& clock);
    // Brings back a restarted cable interface whose time has come (SimTickingClock calls it after
    // every wait; enumeration calls it too).
    void AdvanceTime();
    void SetFlashFaults(const SimFlashFaults& faults);
    void SetFlashUnlockValue(uint32_t value);
    // Programs bytes as a factory programmer would and boots from the result.
    void ProgramFlash(uint32_t address, std::span<const uint8_t> bytes);
    SimFlash Flash() const;
    int Restarts() const;

    std::vector<std::string> Trace() const;
    void ClearTrace();
    // Called with every trace line as it is written, under the backend's lock: it must not call back.
    void SetTraceSink(std::function<void(const std::string&)> sink);

    // HidBackend
    std::vector<HidInterfaceInfo> Enumerate() override;
    HidHandle Open(const std::string& path) override;
    void Close(HidHandle handle) override;
    HidResult SetFeature(HidHandle handle, std::span<const uint8_t> report) override;
    HidResult GetFeature(HidHandle handle, std::span<uint8_t> report) override;
    HidReadResult ReadInput(HidHandle handle, std::span<uint8_t> buffer,
                            std::chrono::milliseconds timeout) override;
    void SetHotplugListener(std::function<void(const HidHotplugEvent&)> listener) override;

private:
    enum class Role { Command, Input, Pointer };

    struct Connection {
        bool connected = false;
        SimFaults faults;
        int gets = 0;
        // The last command packet set and whether the mouse took it; the next get answers it once.
        bool replyPending = false;
        bool accepted = false;
        SimReport lastPacket{};
        int triesOfPacket = 0;
    };
    struct OpenHandle {
        ConnectionKind kind;
        Role role;
        std::deque<SimReport> input; // input reports not read yet
    };
    using Events = std::vector<HidHotplugEvent>;

    Connection& Conn(ConnectionKind kind) { return m_connections[static_cast<size_t>(kind)]; }
    const Connection& Conn(ConnectionKind kind) const { return m_connections[static_cast<size_t>(kind)]; }
    OpenHandle* Find(HidHandle handle);
    // Whether commands on this kind reach the mouse: the receiver needs its link to the mouse.
    bool Reaches(ConnectionKind kind) const;
    void DisconnectLocked(ConnectionKind kind, Events& events);
    void EmitDeviceState();
    void Notify(const Events& events);
    void WriteTrace(ConnectionKind kind, std::span<const uint8_t> report, const HidResult& result);
    // The mouse's side of a set and a get on a command interface, under the lock.
    HidResult TakeSet(ConnectionKind kind, std::span<const uint8_t> report, Events& events);
    HidResult TakeFirmwareSet(ConnectionKind kind, std::span<const uint8_t> report, Events& events);
    HidResult AnswerGet(ConnectionKind kind, std::span<uint8_t> report);

    mutable std::mutex m_mutex;
    SteadyClock m_steadyClock;
    const Clock* m_clock = &m_steadyClock;
    SimFlash m_flash;
    std::optional<std::chrono::milliseconds> m_wiredBackAt; // a restarted cable interface returns
    int m_restarts = 0;
    std::condition_variable m_inputArrived;
    SimMouse m_mouse;
    std::array<Connection, kConnectionKinds> m_connections;
    std::map<uint64_t, OpenHandle> m_handles;
    uint64_t m_nextHandle = 1;
    int m_pairRequests = 0;
    bool m_pairable = true;
    std::vector<std::string> m_trace;
    std::function<void(const std::string&)> m_traceSink;
    std::function<void(const HidHotplugEvent&)> m_hotplug;
};

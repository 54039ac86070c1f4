#pragma once

#include "device/discovery/connection_kind.h"
#include "timing/lifetime_token.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The parts of the model that change together, as the window shows them.
enum class ModelGroup : uint8_t {
    Buttons,      // the button assignments and macros of the current profile
    Dpi,          // the DPI levels, their values and colours, the current level
    Performance,  // report rate, lift-off, debounce, sensor options
    Power,        // the power-saving settings
    Lighting,     // the lighting effect and its colours
    Status,       // the connection, link text, battery and body colour (DeviceStatus, the body colour)
    Capabilities, // what the mouse and the connection allow: sensor table, report-rate class
    Profiles,     // the profiles' names, the show list and which profile is current
};
inline constexpr int kModelGroups = 8;

// A set of model groups.
class ModelGroups {
public:
    constexpr ModelGroups() = default;
    constexpr ModelGroups(ModelGroup group) : m_bits(1u << unsigned(group)) {}
    static constexpr ModelGroups All() {
        ModelGroups all;
        all.m_bits = (1u << kModelGroups) - 1;
        return all;
    }

    constexpr ModelGroups operator|(ModelGroups other) const {
        ModelGroups both;
        both.m_bits = m_bits | other.m_bits;
        return both;
    }
    constexpr ModelGroups& operator|=(ModelGroups other) {
        m_bits |= other.m_bits;
        return *this;
    }
    constexpr bool Has(ModelGroup group) const { return (m_bits & (1u << unsigned(group))) != 0; }
    constexpr bool Intersects(ModelGroups other) const { return (m_bits & other.m_bits) != 0; }
    constexpr bool Empty() const { return m_bits == 0; }
    constexpr bool operator==(const ModelGroups&) const = default;

private:
    uint32_t m_bits = 0;
};

// Who made a change.
enum class ChangeSource : uint8_t {
    User,    // the user in the window (a section, the profile list, the tray)
    Mouse,   // the mouse itself: its reports, its connections, a sensor it reported
    Command, // a command of the command-line tool run in the program
    Switch,  // the per-application profile switch
};

// What changed in one announcement.
struct ModelChange {
    ModelGroups groups;
    // The factory reset: the views also forget their transient state (open pickers, pending edits).
    bool reset = false;
    ChangeSource source = ChangeSource::User;
};

// A setting the mouse changed itself with its own buttons (DPI level, report rate, lighting effect):
// the on-screen display shows it. A conversion for another sensor and a device found again name the
// capabilities too; they are no such change.
constexpr bool IsMousesOwnSettingChange(const ModelChange& change) {
    return change.source == ChangeSource::Mouse && !change.reset &&
           change.groups.Intersects(ModelGroups(ModelGroup::Dpi) | ModelGroup::Performance |
                                    ModelGroup::Lighting) &&
           !change.groups.Has(ModelGroup::Capabilities);
}

// What the connection in use allows, as the mouse reported it.
struct DeviceCapabilities {
    // The report-rate class (1, 2, 4, 8: up to 1000 ... 8000 Hz; 0x30: the rate cannot be set; 0x31:
    // 125 and 250 Hz only).
    int rateCapability = 1;
    // Counts the sensor tables built after the mouse reported another sensor.
    uint32_t sensorTable = 0;
};

// What the mouse tells of itself, as the window shows it (the Status group; the body colour and the
// sensor are the settings model's mouseColor and sensorId). The device monitor and discovery keep it.
struct DeviceStatus {
    // The connection shown: the cable before Bluetooth LE before the receiver; none: no mouse.
    std::optional<ConnectionKind> link;
    int m_linkShownState = 0;       // 0 at start, then 1 (the receiver's link text hidden) or 2 (shown)
    int m_batteryLevel = 100;       // percent
    bool m_batteryReported = false; // whether the mouse has reported its battery in this run
    uint8_t m_chargeState = 0;      // 1 charging, 2 full
    int m_batteryPhase = 0;         // the charging animation: 25, 50, 75, 100, one step a second
    uint8_t m_rateClass = 1;        // the report-rate class of the last report (see DeviceCapabilities)
    uint8_t m_firmwareFlagA = 0;    // the cable's status report
    uint8_t m_firmwareFlagB = 0;

    bool LinkTextShown() const { return m_linkShownState == 2; }
    bool operator==(const DeviceStatus&) const = default;
};

// Tells whoever shows a part of the model that it changed. The device layer (report applier, write
// pass, factory reset) and the window's own changes (profile switch, import) announce; the sections
// and the on-screen display subscribe to the groups they show. Owner thread only.
class ChangeHub {
public:
    using Listener = std::function<void(const ModelChange&)>;

    // Holds one subscriber; it is dropped when the subscription ends.
    class Subscription {
    public:
        Subscription() = default;
        ~Subscription();
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;

    private:
        friend class ChangeHub;
        Subscription(ChangeHub* hub, LifetimeWatch alive, uint64_t id)
            : m_hub(hub), m_alive(std::move(alive)), m_id(id) {}
        void Reset();

        ChangeHub* m_hub = nullptr;
        // The hub may go first.
        LifetimeWatch m_alive;
        uint64_t m_id = 0;
    };

    ChangeHub();
    ~ChangeHub();
    ChangeHub(const ChangeHub&) = delete;
    ChangeHub& operator=(const ChangeHub&) = delete;

    // listener hears of every announcement that names one of groups, with all the groups it names.
    [[nodiscard]] Subscription Subscribe(ModelGroups groups, Listener listener);

    // The model's groups changed; nothing is announced for an empty set. Without a source the change
    // comes from the source of the innermost SourceScope, by default the user.
    void Announce(ModelGroups changed);
    void Announce(ModelGroups changed, ChangeSource source);
    // Everything changed and the views drop their transient state.
    void AnnounceReset();

    // While it lives, announcements without a source of their own come from source.
    class SourceScope {
    public:
        SourceScope(ChangeHub& hub, ChangeSource source) : m_hub(hub), m_previous(hub.m_source) {
            hub.m_source = source;
        }
        ~SourceScope() { m_hub.m_source = m_previous; }
        SourceScope(const SourceScope&) = delete;
        SourceScope& operator=(const SourceScope&) = delete;

    private:
        ChangeHub& m_hub;
        ChangeSource m_previous;
    };

private:
    struct Entry {
        uint64_t id;
        ModelGroups groups;
        Listener listener;
    };

    void Deliver(const ModelChange& change);
    void Drop(uint64_t id);

    // Subscriptions learn through this whether the hub is still there.
    LifetimeToken m_alive;
    std::vector<Entry> m_entries;
    uint64_t m_nextId = 1;
    ChangeSource m_source = ChangeSource::User;
};

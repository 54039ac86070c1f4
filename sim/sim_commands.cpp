/*
 * Turns one line of text into one call on the simulated mouse. The number of words picks the path:
 * a single word is a button press, two words are a command and its value, tried as a connection, a
 * sensor and then an entry of the settings table. Values are checked before the simulator is
 * touched, so a refused line changes nothing and comes back as an error text.
 */
#include "sim/sim_commands.h"

#include "sim/sim_hid_backend.h"

#include <array>
#include <charconv>
#include <optional>
#include <vector>

namespace {

// The sensor ids the mouse reports and the code byte it sends for each.
struct SimSensor {
    uint16_t id;
    uint8_t code;
};
// The code is usually the low byte of the id but cannot be computed from it: 0x0205 sends 0x06 and
// 0x0312 sends 0x13.
constexpr std::array<SimSensor, 19> kSimSensors{{
    {0x0203, 0x03}, {0x3104, 0x04}, {0x0205, 0x06}, {0x3809, 0x09}, {0x3311, 0x11},
    {0x3212, 0x12}, {0x0312, 0x13}, {0x3220, 0x20}, {0x3325, 0x25}, {0x3327, 0x27},
    {0x3335, 0x35}, {0x3950, 0x50}, {0x3360, 0x60}, {0x0070, 0x70}, {0x8980, 0x80},
    {0x3389, 0x89}, {0x8993, 0x93}, {0x3395, 0x95}, {0x3399, 0x99},
}};

// The commands that take one number: its range and what it does to the mouse.
struct SimSetting {
    std::string_view name;
    unsigned low;
    // Must not exceed 255, since RunSimCommand narrows the checked number to a uint8_t.
    unsigned high;
    void (*apply)(SimHidBackend& sim, const SimMouseState& state, uint8_t value);
};
constexpr std::array<SimSetting, 5> kSimSettings{{
    {"link", 0, 1, [](SimHidBackend& sim, const SimMouseState&, uint8_t v) { sim.SetLinked(v != 0); }},
    {"battery", 0, 100,
     [](SimHidBackend& sim, const SimMouseState& state, uint8_t v) { sim.SetBattery(v, state.chargeState); }},
    {"charging", 0, 2,
     [](SimHidBackend& sim, const SimMouseState& state, uint8_t v) { sim.SetBattery(state.battery, v); }},
    {"color", 0, 255, [](SimHidBackend& sim, const SimMouseState&, uint8_t v) { sim.SetBodyColour(v); }},
    {"launch-key", 1, 255,
     [](SimHidBackend& sim, const SimMouseState&, uint8_t v) { sim.PressLaunchKey(v); }},
}};

// The words are views into line and must not outlive its text. Runs of blanks count as one gap, so
// "plug  wired" gives two words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos)
            break;
        const size_t end = line.find_first_of(" \t\r", start);
        words.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        at = end == std::string_view::npos ? line.size() : end;
    }
    return words;
}

// A whole number in [low, high], decimal or with 0x hexadecimal.
std::optional<unsigned> Number(std::string_view word, unsigned low, unsigned high) {
    int base = 10;
    // std::from_chars does not accept the 0x prefix itself, so it is cut off here. A bare "0x"
    // stays decimal and is refused below, because parsing stops at the x.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        word.remove_prefix(2);
        base = 16;
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    // The end check refuses trailing characters: "12a" parses as 12 but stops before the a.
    if (error != std::errc() || end != word.data() + word.size() || word.empty() || value < low ||
        value > high)
        return std::nullopt;
    return value;
}

std::optional<ConnectionKind> Kind(std::string_view word) {
    for (const auto& info : kConnectionKindTable)
        if (word == info.name)
            return info.kind;
    return std::nullopt;
}

std::string Quoted(std::string_view line) {
    return "'" + std::string(line) + "'";
}

} // namespace

std::string_view SimCommandNames() {
    return "plug KIND, unplug KIND, link 0|1, battery 0..100, charging 0|1|2, dpi-button, rate-button, "
           "sensor ID, color 0..255, launch-key 1..255; KIND: wired, ble, receiver";
}

std::string RunSimCommand(SimHidBackend& sim, std::string_view line) {
    const std::vector<std::string_view> words = Words(line);
    if (words.empty() || words[0].starts_with('#'))
        return {};
    const std::string_view name = words[0];
    const auto wrong = [&] {
        return "not a command of the simulated mouse: " + Quoted(line) + " (" +
               std::string(SimCommandNames()) + ")";
    };
    if (words.size() == 1) {
        if (name == "dpi-button")
            sim.PressDpiButton();
        else if (name == "rate-button")
            sim.PressRateButton();
        else
            return wrong();
        return {};
    }
    if (words.size() != 2)
        return wrong();
    const std::string_view value = words[1];
    if (name == "plug" || name == "unplug") {
        const auto kind = Kind(value);
        if (!kind)
            return wrong();
        if (name == "plug")
            sim.Connect(*kind);
        else
            sim.Disconnect(*kind);
        return {};
    }
    if (name == "sensor") {
        const auto id = Number(value, 0, 0xFFFF);
        for (const SimSensor& sensor : kSimSensors) {
            // An unreadable or too large number leaves id empty, matches no entry and ends in the
            // same error as an unknown sensor.
            if (id && sensor.id == *id) {
                sim.SetSensorCode(sensor.code);
                return {};
            }
        }
        return "the simulated mouse knows no such sensor: " + Quoted(line);
    }
    for (const SimSetting& setting : kSimSettings) {
        if (name != setting.name)
            continue;
        const auto number = Number(value, setting.low, setting.high);
        if (!number)
            return wrong();
        // The state passed along lets a setting keep what it does not change: "battery 40" while
        // the charge state is 1 calls SetBattery(40, 1).
        setting.apply(sim, sim.State(), static_cast<uint8_t>(*number));
        return {};
    }
    return wrong();
}

// The mouse on its three connections as mocked hidraw nodes, for the shipping programs that run under
// umockdev-wrapper beside this process (with its testbed in UMOCKDEV_DIR). The simulated mouse's
// device side answers every feature report the programs set and get; each one is written to the
// packet log, and the mouse's own input reports are written to the nodes of its connections.
//
// usage: mouse_bed PACKET_LOG
// Prints "dir TESTBED" once the testbed exists, then reads one command a line from stdin and answers
// each with one line, "ok MS" (the packet log's time once it is done) or "error WHY":
//   add KIND          plugs a connection in (wired, ble, receiver; foreign: a device of the mouse's
//                     vendor with another product id, which acknowledges whatever it is sent); the
//                     answer ends with the node's name (each add takes the next hidrawN)
//   remove KIND       unplugs it: the node's "remove" event, then it leaves sysfs; calls a program still
//                     makes on it fail with ENODEV (and are logged)
//   dpi-button, rate-button, battery LEVEL, link 0|1   the mouse's own changes
//   pairable 0|1      whether the mouse links to the receiver when it is asked to pair
//   quit
// A packet log line: milliseconds since the start, the node, its connection, "set" or "get", the report in
// hexadecimal, and " failed ERRNO" when the mouse refused the call.

#include "tests/platform/mocked_nodes.h"

#include "sim/sim_hid_backend.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint16_t kForeignProduct = 0x0999;

struct NodePlace {
    const char* name; // the command word
    const char* port;
    std::optional<ConnectionKind> kind; // none: the foreign device
};

constexpr NodePlace kPlaces[] = {
    {"wired", "1-1", ConnectionKind::Wired},
    {"ble", "1-2", ConnectionKind::Ble},
    {"receiver", "1-3", ConnectionKind::Receiver},
    {"foreign", "1-4", std::nullopt},
};

const NodePlace* PlaceOf(const std::string& name) {
    for (const NodePlace& place : kPlaces)
        if (name == place.name)
            return &place;
    return nullptr;
}

std::string Hex(const uint8_t* bytes, size_t length) {
    std::string text;
    char pair[3];
    for (size_t i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        text += pair;
    }
    return text;
}

class PacketLog {
public:
    explicit PacketLog(const char* path) : m_file(std::fopen(path, "w")), m_start(Now()) {}
    ~PacketLog() {
        if (m_file)
            std::fclose(m_file);
    }
    bool Ok() const { return m_file != nullptr; }
    long long Elapsed() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Now() - m_start).count();
    }
    void Write(const std::string& node, const char* kind, const char* call, const uint8_t* bytes,
               size_t length, int error) {
        std::lock_guard lock(m_mutex);
        std::fprintf(m_file, "%lld %s %s %s %s", Elapsed(), node.c_str(), kind, call,
                     Hex(bytes, length).c_str());
        if (error != 0)
            std::fprintf(m_file, " failed %d", error);
        std::fputc('\n', m_file);
        std::fflush(m_file);
    }

private:
    static std::chrono::steady_clock::time_point Now() { return std::chrono::steady_clock::now(); }
    std::FILE* m_file;
    std::chrono::steady_clock::time_point m_start;
    std::mutex m_mutex;
};

// One plugged-in node: its ioctls are answered on umockdev's worker thread, its input reports written
// by a thread of its own.
struct PluggedNode {
    const NodePlace* place = nullptr;
    std::string name; // hidrawN: every add takes a new number, as the testbed keeps a removed node's
    SimHidBackend* sim = nullptr;
    PacketLog* log = nullptr;
    HidHandle command;
    HidHandle input;
    MockedNode mocked;
    UMockdevIoctlBase* handler = nullptr;
    int devFd = -1;
    std::atomic<bool> stop{false};
    std::atomic<bool> gone{false}; // unplugged
    std::thread feeder;

    uint16_t Product() const {
        return place->kind ? SimHidBackend::ProductId(*place->kind) : kForeignProduct;
    }

    static gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
        return static_cast<PluggedNode*>(self)->Handle(client);
    }

    gboolean Handle(UMockdevIoctlClient* client) {
        const unsigned long request = umockdev_ioctl_client_get_request(client);
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        const bool feature =
            _IOC_TYPE(request) == 'H' && (_IOC_NR(request) == 0x06 || _IOC_NR(request) == 0x07);
        if (gone) {
            if (feature) {
                UMockdevIoctlData* data = umockdev_ioctl_data_resolve(arg, 0, _IOC_SIZE(request), nullptr);
                log->Write(name, place->name, _IOC_NR(request) == 0x06 ? "set" : "get", data->data,
                           _IOC_SIZE(request), ENODEV);
            }
            umockdev_ioctl_client_complete(client, -1, ENODEV);
            return TRUE;
        }
        if (AnswerIdentityIoctl(request, arg, Product())) {
            // Told what the node is; completed below.
        } else if (feature) {
            const size_t length = _IOC_SIZE(request);
            UMockdevIoctlData* data = umockdev_ioctl_data_resolve(arg, 0, length, nullptr);
            const bool set = _IOC_NR(request) == 0x06;
            std::span<uint8_t> report(data->data, length);
            int error = 0;
            if (!place->kind) {
                // Not the mouse: it takes anything, and the log shows that it was sent something.
                if (!set)
                    std::fill(report.begin() + 1, report.end(), uint8_t(1));
            } else {
                const HidResult result =
                    set ? sim->SetFeature(command, report) : sim->GetFeature(command, report);
                error = result.Ok() ? 0 : result.Error()->errorNumber;
            }
            log->Write(name, place->name, set ? "set" : "get", report.data(), report.size(), error);
            if (error != 0) {
                umockdev_ioctl_client_complete(client, -1, error);
                return TRUE;
            }
            umockdev_ioctl_client_complete(client, static_cast<long>(length), 0);
            return TRUE;
        } else {
            return FALSE;
        }
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
    }

    // The mouse's input reports of this connection, as the node delivers them: one report a write.
    void Feed() {
        uint8_t report[kSimReportSize];
        while (!stop) {
            const HidReadResult read = sim->ReadInput(input, report, std::chrono::milliseconds(50));
            if (read.status == HidReadStatus::Failed)
                return;
            if (read.status == HidReadStatus::Report && devFd >= 0 &&
                ::write(devFd, report, read.length) != static_cast<ssize_t>(read.length))
                std::fprintf(stderr, "mouse_bed: writing to %s: %s\n", name.c_str(), std::strerror(errno));
        }
    }
};

class Bed {
public:
    Bed(UMockdevTestbed* testbed, PacketLog& log) : m_testbed(testbed), m_log(log) {}
    ~Bed() {
        while (!m_plugged.empty())
            Remove(m_plugged.begin()->first);
        for (const auto& node : m_removed) {
            umockdev_testbed_detach_ioctl(m_testbed, ("/dev/" + node->name).c_str(), nullptr);
            g_object_unref(node->handler);
        }
    }

    // Returns an error text, or empty with the node's name in node.
    std::string Add(const NodePlace& place, std::string& nodeName) {
        if (m_plugged.count(place.name))
            return "already plugged in";
        auto node = std::make_unique<PluggedNode>();
        node->place = &place;
        node->name = "hidraw" + std::to_string(m_sequence);
        nodeName = node->name;
        node->sim = &m_sim;
        node->log = &m_log;
        if (place.kind) {
            m_sim.Connect(*place.kind);
            node->command = m_sim.Open(SimHidBackend::CommandPath(*place.kind));
            node->input = m_sim.Open(SimHidBackend::InputPath(*place.kind));
            if (!node->command || !node->input)
                return "the simulated mouse did not open its interfaces";
        }
        std::string error;
        // The ioctls are answered before the node's "add" event can make a program open it.
        node->handler = umockdev_ioctl_base_new();
        g_signal_connect(node->handler, "handle-ioctl", G_CALLBACK(PluggedNode::OnIoctl), node.get());
        GError* gerror = nullptr;
        if (!umockdev_testbed_attach_ioctl(m_testbed, ("/dev/" + node->name).c_str(), node->handler,
                                           &gerror)) {
            error = gerror ? gerror->message : "umockdev_testbed_attach_ioctl failed";
            if (gerror)
                g_error_free(gerror);
            g_object_unref(node->handler);
            return error;
        }
        node->mocked = AddMockedNode(m_testbed, node->name, place.port, 0x04F3, node->Product(),
                                     kMouseDescriptor, ++m_sequence, &error);
        if (!error.empty())
            return error;
        node->devFd = umockdev_testbed_get_dev_fd(m_testbed, ("/dev/" + node->name).c_str());
        // The testbed's node is a terminal: raw, or report id 4 (the end-of-file character) and every
        // line end in a report would be taken as line editing.
        termios mode{};
        if (node->devFd < 0 || ::tcgetattr(node->devFd, &mode) != 0)
            return std::string("the node's terminal: ") + std::strerror(errno);
        ::cfmakeraw(&mode);
        if (::tcsetattr(node->devFd, TCSANOW, &mode) != 0)
            return std::string("the node's terminal: ") + std::strerror(errno);
        if (place.kind)
            node->feeder = std::thread([raw = node.get()] { raw->Feed(); });
        m_plugged.emplace(place.name, std::move(node));
        return {};
    }

    std::string Remove(const std::string& name) {
        auto it = m_plugged.find(name);
        if (it == m_plugged.end())
            return "not plugged in";
        PluggedNode& node = *it->second;
        // As the kernel does it: the device node and the device are gone before anyone hears of the
        // removal, so a scan that the event starts cannot open the node again. Open descriptors stay.
        node.gone = true;
        ::unlink((std::string(umockdev_testbed_get_root_dir(m_testbed)) + "/dev/" + node.name).c_str());
        node.stop = true;
        if (node.place->kind)
            m_sim.Disconnect(*node.place->kind);
        if (node.feeder.joinable())
            node.feeder.join();
        RemoveMockedNode(m_testbed, node.mocked);
        if (node.command)
            m_sim.Close(node.command);
        if (node.input)
            m_sim.Close(node.input);
        // A program may still hold the node open: it answers as the kernel answers on a removed hidraw
        // device, with ENODEV, and every feature call that still comes is logged.
        m_removed.push_back(std::move(it->second));
        m_plugged.erase(it);
        return {};
    }

    SimHidBackend& Sim() { return m_sim; }

private:
    UMockdevTestbed* m_testbed;
    PacketLog& m_log;
    SimHidBackend m_sim;
    std::map<std::string, std::unique_ptr<PluggedNode>> m_plugged;
    std::vector<std::unique_ptr<PluggedNode>> m_removed;
    int m_sequence = 0;
};

// Returns an error text, or empty with what the answer adds in answer.
std::string Run(Bed& bed, const std::string& line, bool& quit, std::string& answer) {
    std::istringstream words(line);
    std::string command, argument;
    words >> command >> argument;
    if (command == "add" || command == "remove") {
        const NodePlace* place = PlaceOf(argument);
        if (!place)
            return "unknown connection " + argument;
        return command == "add" ? bed.Add(*place, answer) : bed.Remove(argument);
    }
    if (command == "dpi-button") {
        bed.Sim().PressDpiButton();
    } else if (command == "rate-button") {
        bed.Sim().PressRateButton();
    } else if (command == "battery") {
        bed.Sim().SetBattery(static_cast<uint8_t>(std::stoi(argument.empty() ? "0" : argument)), 0);
    } else if (command == "link") {
        bed.Sim().SetLinked(argument == "1");
    } else if (command == "pairable") {
        bed.Sim().SetPairable(argument == "1");
    } else if (command == "quit") {
        quit = true;
    } else {
        return "unknown command " + command;
    }
    return {};
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mouse_bed PACKET_LOG\n");
        return 2;
    }
    PacketLog log(argv[1]);
    if (!log.Ok()) {
        std::fprintf(stderr, "mouse_bed: cannot write %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    UMockdevTestbed* testbed = umockdev_testbed_new();
    {
        Bed bed(testbed, log);
        std::cout << "dir " << umockdev_testbed_get_root_dir(testbed) << std::endl;
        std::string line;
        bool quit = false;
        while (!quit && std::getline(std::cin, line)) {
            std::string error, answer;
            try {
                error = Run(bed, line, quit, answer);
            } catch (const std::exception& e) {
                error = e.what();
            }
            if (error.empty())
                std::cout << "ok " << log.Elapsed() << (answer.empty() ? "" : " ") << answer << std::endl;
            else
                std::cout << "error " << error << std::endl;
        }
    }
    g_object_unref(testbed);
    return 0;
}

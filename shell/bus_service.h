#pragma once

#include <QString>

#include <memory>

class KorvexApp;

// The window program on the session bus: owns the name io.github.korvex.Korvex and exports
// /io/github/korvex/Korvex with org.freedesktop.Application and io.github.korvex.Korvex1 (the model's
// state as read-only properties, PropertiesChanged fed by the change hub, and a few methods). Every
// call is checked to come from this user (the bus daemon's GetConnectionUnixUser of the caller) and
// follows the window's own rules.
class BusService {
public:
    static constexpr char kServiceName[] = "io.github.korvex.Korvex";
    static constexpr char kObjectPath[] = "/io/github/korvex/Korvex";
    static constexpr char kApplicationInterface[] = "org.freedesktop.Application";

    explicit BusService(KorvexApp& app);
    ~BusService();
    BusService(const BusService&) = delete;
    BusService& operator=(const BusService&) = delete;

    // Exports the object and takes the name. Without a session bus nothing is done and nothing is said
    // (the window runs as before); otherwise an error text when the object or the name cannot be had.
    QString Start();

private:
    class Object;
    std::unique_ptr<Object> m_object;
};

// A later start of the program: asks the running one over the session bus to come forward
// (org.freedesktop.Application.Activate, carrying the launcher's activation token). False when there is
// no session bus or no program answers there; the caller then uses the single-instance socket.
bool ActivateRunningProgram();

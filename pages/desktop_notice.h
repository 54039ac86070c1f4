#pragma once

#include <QString>

// One notification for the desktop's notification service, whoever sends it.
struct DesktopNotice {
    enum class Urgency { Low = 0, Normal = 1, Critical = 2 };
    QString title;
    QString body;
    Urgency urgency = Urgency::Normal;
};

// Where the program's notifications go (the desktop's service; a recorder in tests).
class DesktopNoticeSink {
public:
    virtual ~DesktopNoticeSink() = default;
    virtual void Send(const DesktopNotice& notice) = 0;
};

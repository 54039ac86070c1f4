#pragma once

#include "device/discovery/connection_kind.h"
#include "device/transport/hid_backend.h"

#include <QString>
#include <QStringList>

#include <vector>

// One device node of the mouse (a hidraw node, or an interface of the simulated mouse) and whether
// this user may open it.
struct MouseNode {
    ConnectionKind kind = ConnectionKind::Wired;
    QString node;
    QStringList roles; // "command", "input", "pointer" for the interfaces it carries
    bool accessible = false;
};

// Every node of the mouse's vendor and products the backend lists, in enumeration order. Each node is
// opened once to learn whether this user may open it, and closed again.
std::vector<MouseNode> ListMouseNodes(HidBackend& backend);

/*
 * Reduces the backend's list of HID interfaces to one entry per device node of the mouse.
 * Interfaces that share a node are merged, their roles gathered in one entry. Access is found by
 * trying to open the node.
 */
#include "mouse_nodes.h"

#include <QStringList>

#include <algorithm>

namespace {

// The node part of an interface path: hidraw interface paths append "#vid_..&pid_..&colNN".
QString NodeOf(const std::string& path) {
    // Without a '#', find gives npos and the whole path is kept.
    return QString::fromStdString(path.substr(0, path.find('#')));
}

QString RoleOf(const HidInterfaceInfo& info) {
    // Tested first, so the report length outranks the usage page.
    if (info.inputReportLength == kInputReportLength)
        return QStringLiteral("input");
    if (info.usagePage == kCommandUsagePage)
        return QStringLiteral("command");
    return QStringLiteral("pointer");
}

} // namespace

std::vector<MouseNode> ListMouseNodes(HidBackend& backend) {
    std::vector<MouseNode> nodes;
    for (const HidInterfaceInfo& info : backend.Enumerate()) {
        const auto kind = KindOfProductId(info.productId);
        if (info.vendorId != kMouseVendorId || !kind)
            continue;
        const QString node = NodeOf(info.path);
        auto it =
            std::find_if(nodes.begin(), nodes.end(), [&](const MouseNode& n) { return n.node == node; });
        if (it == nodes.end()) {
            // Only the first interface of a node is opened; its result stands for the node.
            const HidHandle handle = backend.Open(info.path);
            if (handle)
                backend.Close(handle);
            nodes.push_back({*kind, node, {}, bool(handle)});
            // push_back may move the entries, so the iterator is taken anew.
            it = nodes.end() - 1;
        }
        const QString role = RoleOf(info);
        if (!it->roles.contains(role))
            it->roles << role;
    }
    return nodes;
}

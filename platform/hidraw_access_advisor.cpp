/*
 * Turns interface paths that failed to open into a message for the user. The paths are reduced to
 * device nodes, each node is looked up in the access report, and the ones still refused get a line
 * with their error. One permission error among them is enough to add the udev instructions, once,
 * at the end.
 */
#include "platform/hidraw_access_advisor.h"

#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

bool PermissionError(int error) {
    return error == EACCES || error == EPERM;
}

} // namespace

QString HidrawAccessAdvice(const std::vector<HidrawNodeAccess>& nodes,
                           const std::vector<std::string>& failedPaths) {
    std::vector<std::string> failedNodes;
    for (const std::string& path : failedPaths) {
        const std::string node = HidrawBackend::NodeOfPath(path);
        // Paths of several collections can share a node: /dev/hidraw3 with col01 and col02 gives
        // one entry. The order of the first failures is kept.
        if (std::find(failedNodes.begin(), failedNodes.end(), node) == failedNodes.end())
            failedNodes.push_back(node);
    }

    QStringList lines;
    bool permission = false;
    for (const std::string& node : failedNodes) {
        const auto it = std::find_if(nodes.begin(), nodes.end(),
                                     [&](const HidrawNodeAccess& a) { return a.devnode == node; });
        // A node the report no longer lists has gone meanwhile; one it lists as accessible opened since;
        // one whose device node is missing or refuses with ENODEV is being unplugged.
        if (it == nodes.end() || it->accessible || it->error == ENOENT || it->error == ENODEV)
            continue;
        permission = permission || PermissionError(it->error);
        lines << QStringLiteral("Cannot open %1 (mouse %2:%3): %4.")
                     .arg(QString::fromStdString(node))
                     .arg(it->vendorId, 4, 16, QLatin1Char('0'))
                     .arg(it->productId, 4, 16, QLatin1Char('0'))
                     .arg(QString::fromLocal8Bit(std::strerror(it->error)));
    }
    // Nothing is refused any more, so the caller gets an empty string instead of instructions
    // without a cause.
    if (lines.isEmpty())
        return {};
    if (permission) {
        lines << QStringLiteral(
                     "This user may not use the mouse's hidraw nodes. Install the udev rule %1 from "
                     "the program's packaging folder and apply it (no replugging needed):")
                     .arg(QString::fromLatin1(kUdevRuleName))
              << QStringLiteral("  sudo install -m 644 %1 /etc/udev/rules.d/")
                     .arg(QString::fromLatin1(kUdevRuleName))
              << QStringLiteral(
                     "  sudo udevadm control --reload && sudo udevadm trigger --subsystem-match=hidraw");
    }
    return lines.join(QLatin1Char('\n'));
}

QString HidrawAccessAdvisor::Advice(const std::vector<std::string>& paths) {
    // The report tries the nodes again, so the message tells their present errors, not those of
    // the earlier attempt.
    return HidrawAccessAdvice(m_backend.AccessReport(), paths);
}

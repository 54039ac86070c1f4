/*
 * Wraps a command's result or failure in the tool's JSON form. JsonError nests the failure under
 * one key and hands it to JsonReply, so results and errors get their schema number in the same
 * place.
 */
#include "json_reply.h"

#include "exit_codes.h"

#include <array>

namespace {

struct ExitCodeEntry {
    int code;
    const char* name;
};

constexpr std::array<ExitCodeEntry, 7> kExitCodeNames{{
    {kExitOk, "ok"},
    {kExitFailed, "failed"},
    {kExitUsage, "usage"},
    {kExitNoMouse, "noMouse"},
    {kExitNoPermission, "noPermission"},
    {kExitRefused, "refused"},
    {kExitInterrupted, "interrupted"},
}};

} // namespace

QString ExitCodeName(int code) {
    for (const ExitCodeEntry& entry : kExitCodeNames)
        if (entry.code == code)
            return QLatin1String(entry.name);
    // A code that is not in the table is still reported under a valid name.
    return QStringLiteral("failed");
}

QJsonDocument JsonReply(QJsonObject object) {
    object.insert(QLatin1String("schema"), kJsonSchema);
    return QJsonDocument(object);
}

QJsonDocument JsonError(int exitCode, const QString& message) {
    return JsonReply(QJsonObject{
        {"error",
         QJsonObject{{"code", ExitCodeName(exitCode)}, {"exitCode", exitCode}, {"message", message}}}});
}

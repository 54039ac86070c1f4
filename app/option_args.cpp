/*
 * Matches option names, takes their values from either spelling and turns a comma list into
 * connection kinds; failures come back as error text.
 */
#include "app/option_args.h"

#include <algorithm>

bool TakeOptionValue(const QStringList& args, int& i, const QString& name, QString& value, QString& error) {
    const QString& arg = args[i];
    if (arg.startsWith(name + u'=')) {
        value = arg.mid(name.size() + 1);
    } else if (i + 1 < args.size()) {
        value = args[++i];
    } else {
        error = QStringLiteral("%1 needs a value").arg(name);
        return false;
    }
    // Catches both an empty "--name=" and an empty separate argument. Success is read off error
    // alone, so error must be empty on entry.
    if (value.isEmpty())
        error = QStringLiteral("%1 needs a value").arg(name);
    return error.isEmpty();
}

bool MatchesOption(const QString& arg, const QString& name) {
    return arg == name || arg.startsWith(name + u'=');
}

QString ParseConnectionKinds(const QString& list, std::vector<ConnectionKind>& kinds) {
    for (const QString& name : list.split(u',')) {
        const QString trimmed = name.trimmed();
        const auto info =
            std::find_if(kConnectionKindTable.begin(), kConnectionKindTable.end(), [&](const auto& k) {
                return trimmed == QLatin1String(k.name.data(), qsizetype(k.name.size()));
            });
        if (info == kConnectionKindTable.end())
            return QStringLiteral("'%1' is not a connection kind (wired, receiver, ble)").arg(name);
        // Repeats are skipped, so "ble, ble" adds one kind; kinds added before a bad name stay in
        // the vector.
        if (std::find(kinds.begin(), kinds.end(), info->kind) == kinds.end())
            kinds.push_back(info->kind);
    }
    return {};
}

#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

struct AppState;

// The program's state as its session-bus interface shows it: each read-only property by its name,
// with its value in the type the interface declares (b, s, i, u, as).
namespace bus_state {

inline constexpr char kInterface[] = "io.github.korvex.Korvex1";

// The property names in the order the interface lists them.
QStringList PropertyNames();
// The D-Bus signature of a property ("b", "s", ...); empty for a name the interface does not have.
QString SignatureOf(const QString& name);

// Every property's value now.
QVariantMap Properties(const AppState& state);
// The properties whose value in after differs from before (a property missing from before counts as
// changed), with their new values.
QVariantMap Changed(const QVariantMap& before, const QVariantMap& after);

} // namespace bus_state

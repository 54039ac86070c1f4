#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// The shape of korvexctl's --json output: one JSON object per run on standard output. Every object
// carries "schema" (the version of the key set, raised when a key changes meaning or goes away); an
// error is {"schema": 1, "error": {"code": NAME, "exitCode": N, "message": TEXT}}. Keys are camelCase.
inline constexpr int kJsonSchema = 1;

// The object with its "schema" key.
QJsonDocument JsonReply(QJsonObject object);
// The error object of a failure with the given exit code.
QJsonDocument JsonError(int exitCode, const QString& message);

#pragma once

#include "korvexctl.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

// What one run of the tool through its entry point, in this process, returned and printed.
struct InProcessRun {
    int code = -1;
    QString out;
    QString err;
};

inline InProcessRun RunInProcess(const QStringList& args, const KorvexctlContext& context) {
    InProcessRun result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.code = RunKorvexctl(args, out, err, context);
    out.flush();
    err.flush();
    return result;
}

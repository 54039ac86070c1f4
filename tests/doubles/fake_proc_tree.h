#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>

// A /proc-like tree in a temporary folder: a folder per process with its "exe" link, "cmdline" and
// "stat" files, owned by the user who runs the test.
class FakeProcTree {
public:
    struct Process {
        int pid = 0;
        // Target of the exe link; empty: no link (as for a kernel thread).
        QByteArray exe;
        QList<QByteArray> args;
        QByteArray comm;
        uint64_t startTicks = 0;
    };

    QString Root() const { return m_dir.path(); }
    bool Valid() const { return m_dir.isValid(); }

    bool Add(const Process& process) {
        const QString folder = Root() + QLatin1Char('/') + QString::number(process.pid);
        if (!QDir().mkpath(folder))
            return false;
        if (!process.exe.isEmpty() &&
            !QFile::link(QFile::decodeName(process.exe), folder + QStringLiteral("/exe")))
            return false;
        QByteArray cmdline;
        for (const QByteArray& arg : process.args)
            cmdline += arg + '\0';
        // Fields 3..21 of a real stat line, then the start time, then a few more.
        const QByteArray stat = QByteArray::number(process.pid) + " (" + process.comm +
                                ") S 1 1 1 0 -1 4194304 100 0 0 0 1 2 0 0 20 0 1 0 " +
                                QByteArray::number(qulonglong(process.startTicks)) +
                                " 1000 200 18446744073709551615\n";
        return Write(folder + QStringLiteral("/cmdline"), cmdline) &&
               Write(folder + QStringLiteral("/stat"), stat);
    }

    bool Remove(int pid) {
        return QDir(Root() + QLatin1Char('/') + QString::number(pid)).removeRecursively();
    }

private:
    static bool Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

    QTemporaryDir m_dir;
};

// A stand-in for the window program's start: takes the single-instance channel on the lock path and
// server name given as arguments and tells on its standard output what it became: "first", "second"
// or "failed", and "restore" for each restore request it gets. A first start runs until "quit" arrives
// on its standard input (or its input closes).
#include "shell/instance_channel.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>

#include <unistd.h>

namespace {

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: instance_probe LOCK_PATH SERVER_NAME\n");
        return 2;
    }

    InstanceChannel channel(args[1], args[2]);
    switch (channel.Start([] { Say("restore"); })) {
    case InstanceChannel::Role::Failed:
        std::fprintf(stderr, "%s\n", qPrintable(channel.ErrorText()));
        Say("failed");
        return 1;
    case InstanceChannel::Role::Second:
        if (!channel.ErrorText().isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(channel.ErrorText()));
        Say("second");
        return 0;
    case InstanceChannel::Role::First:
        break;
    }
    if (!channel.ErrorText().isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(channel.ErrorText()));
    Say("first");

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[64];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0 || QByteArray(buffer, int(n)).contains("quit")) {
            input.setEnabled(false);
            app.quit();
        }
    });
    return app.exec();
}

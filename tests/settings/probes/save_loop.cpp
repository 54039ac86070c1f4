// Saves the five profile files and the settings file over and over, alternating between two
// contents, until it is killed. Usage: save_loop FOLDER
// With "once RATE LIMIT": saves once with rate index RATE while files may not grow past LIMIT bytes
// (a full disk), and exits 1 when a save failed.
#include "settings/app_config.h"
#include "settings/data_folder.h"
#include "settings/profile_file.h"
#include "settings/profile_record.h"
#include "settings/text_table.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>

#include <cstdlib>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    TextTable texts;
    AppConfig config = AppConfig::Defaults(DataFolder::At(folder));
    ProfileRecord profile;
    SetDefaults(profile, 0, texts, 0x3311);
    if (argc == 5 && QByteArray(argv[2]) == "once") {
        // Past the limit a write fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(atol(argv[4])), rlim_t(atol(argv[4]))};
        setrlimit(RLIMIT_FSIZE, &limit);
        profile.m_pollingRate.value[0] = uint8_t(atoi(argv[3]));
        bool saved = true;
        for (int i = 0; i < 5; ++i)
            saved = WriteProfileFile(profile, folder + QStringLiteral("/default%1.psf").arg(i)) && saved;
        std::printf(saved ? "saved\n" : "not saved\n");
        return saved ? 0 : 1;
    }
    std::printf("saving\n");
    std::fflush(stdout);
    for (unsigned round = 0;; ++round) {
        // Rate index 2 (500 Hz) or 3 (1000 Hz); the profile count 3 or 4.
        profile.m_pollingRate.value[0] = uint8_t(2 + round % 2);
        config.SetProfileShowCount(int(3 + round % 2));
        // Killed at any moment: what a failed write returns does not matter here, what is left on disk does.
        for (int i = 0; i < 5; ++i)
            static_cast<void>(WriteProfileFile(profile, folder + QStringLiteral("/default%1.psf").arg(i)));
        static_cast<void>(config.Write(folder + QStringLiteral("/config.ini")));
    }
}

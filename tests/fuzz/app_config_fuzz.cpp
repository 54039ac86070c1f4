// The application settings file (config.ini) as a user may have edited it.

#include "settings/app_config.h"
#include "settings/text_file.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextFileReader reader(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    AppConfig config;
    static_cast<void>(config.Read(reader)); // a failed read leaves entries the repair must handle
    volatile uint32_t sink = config.Sensor() + config.PreSensor() + config.MacId() + config.MouseColor() +
                             static_cast<uint32_t>(config.NeedPassword());
    config.RepairProfileEntries();
    // After the repair the profile entries index the five profiles safely.
    const int current = config.CurrentProfile();
    const int count = config.ProfileShowCount();
    if (current < 0 || current > 4 || count < 1 || count > 5)
        __builtin_trap();
    for (int k = 0; k < 5; ++k)
        if (config.ProfileShowList(k) < 0 || config.ProfileShowList(k) > 4)
            __builtin_trap();
    (void)sink;
    return 0;
}

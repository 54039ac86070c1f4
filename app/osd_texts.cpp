#include "app/osd_texts.h"

#include "settings/profile_record.h"
#include "settings/sensor_dpi_table.h"

#include <array>

namespace {

// Report-rate names by byte 0 of the profile's polling value; codes past the table show the fastest.
constexpr std::array<const char*, 6> kRateNames = {"125Hz", "250Hz", "500Hz", "1000Hz", "2000Hz", "4000Hz"};
constexpr const char* kFastestRate = "8000Hz";

// Left edge of the value line by its length: five digits, four digits, anything else.
struct ValueColumn {
    int fiveDigits;
    int fourDigits;
    int other;
};
constexpr ValueColumn kSongtiValueX{34, 44, 50};
constexpr ValueColumn kOtherValueX{16, 34, 50};

constexpr int kRateXSix = 50;
constexpr int kRateXOther = 57;

} // namespace

OsdTexts BuildOsdTexts(const ProfileRecord& profile, const SensorDpiTable& table) {
    const int level = profile.CurrentDpiLevel();
    const uint8_t rateCode = profile.m_pollingRate.value[0];
    OsdTexts texts;
    texts.level = QStringLiteral("DPI-%1").arg(level + 1);
    texts.value = QString::number(table.Dpi(profile.DpiStepX(level)));
    texts.rate = QLatin1String(rateCode < kRateNames.size() ? kRateNames[rateCode] : kFastestRate);
    return texts;
}

bool IsSongtiFace(const QString& face) {
    return face == QStringLiteral("宋体");
}

int OsdValueX(bool songtiFace, int length) {
    const ValueColumn& column = songtiFace ? kSongtiValueX : kOtherValueX;
    switch (length) {
    case 5:
        return column.fiveDigits;
    case 4:
        return column.fourDigits;
    default:
        return column.other;
    }
}

int OsdRateX(int length) {
    return length == 6 ? kRateXSix : kRateXOther;
}

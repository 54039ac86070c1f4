/*
 * Keeps the settings as texts by position and converts them to and from the file's lines and typed
 * values. Numeric getters parse the stored text on each call and setters format a new one, so
 * m_items is the only state. Read may fill only the first entries; FillMissing then completes them
 * from Defaults, and RepairProfileEntries makes the show list, show count and current profile
 * agree. FileBytes turns the items back into lines, which Write hands to the staged save.
 */
#include "settings/app_config.h"

#include "settings/staged_save.h"

#include "settings/data_folder.h"
#include "settings/number_text.h"
#include "settings/text_file.h"

#include <QStringList>

namespace {

constexpr int kProfiles = 5;

struct DefaultEntry {
    const char* name;
    const char* value; // nullptr: the slot path of the profile with the entry's offset from entry 12
};

// The index is the entry's position in AppConfig::Entry and in the file, so the order here must
// match both. Null values stand only at 12 to 16, which gives DefaultProfilePath the indexes 0 to
// 4.
constexpr DefaultEntry kDefaults[AppConfig::kEntries] = {
    {"NeedPassword", "1"},        {"Sensor", "0x3311"},         {"PreST", "0xCCEE"},
    {"Mac_ID", "0xFFFFFFFF"},     {"DataChange", "0x1234"},     {"CurrentProfile", "0"},
    {"ProfileShowCount", "3"},    {"ProfileShowList0", "0"},    {"ProfileShowList1", "1"},
    {"ProfileShowList2", "2"},    {"ProfileShowList3", "3"},    {"ProfileShowList4", "4"},
    {"ProfileSlot0URL", nullptr}, {"ProfileSlot1URL", nullptr}, {"ProfileSlot2URL", nullptr},
    {"ProfileSlot3URL", nullptr}, {"ProfileSlot4URL", nullptr}, {"MouseColor", "0x00"},
};

constexpr int kDefaultShowCount = 3;

QString HexValue(uint32_t value, int width, QChar pad) {
    // The width is a minimum, since rightJustified does not cut: 0xFFFFFFFF with width 4 keeps its
    // eight digits. Only the digits go through toUpper, so the x stays lower case.
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(width, pad);
}

} // namespace

AppConfig AppConfig::Defaults(const DataFolder& folder) {
    AppConfig config;
    for (int i = 0; i < kEntries; ++i) {
        config.m_items[size_t(i)].name = QLatin1String(kDefaults[i].name);
        config.m_items[size_t(i)].value = kDefaults[i].value
                                              ? QString::fromLatin1(kDefaults[i].value)
                                              : folder.DefaultProfilePath(i - kProfileSlot0Url);
    }
    return config;
}

QString AppConfig::Name(int pos) const {
    return pos >= 0 && pos < kEntries ? m_items[size_t(pos)].name : QString();
}

QString AppConfig::Value(int pos) const {
    return pos >= 0 && pos < kEntries ? m_items[size_t(pos)].value : QString();
}

void AppConfig::SetValue(int pos, const QString& value) {
    if (pos >= 0 && pos < kEntries)
        m_items[size_t(pos)].value = value;
}

// An empty name marks an entry as unread, because Read stores none without a name.
void AppConfig::FillMissing(const AppConfig& defaults) {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].name.isEmpty())
            m_items[i] = defaults.m_items[i];
}

bool AppConfig::Read(TextFileReader& reader, QString* why) {
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    QString line;
    if (!reader.ReadLine(line) || line != QLatin1String("[Setting]"))
        return fail(QStringLiteral("its first line is not [Setting] (other line ends or another text "
                                   "encoding than UTF-16 give this too)"));
    for (int i = 0; reader.ReadLine(line); ++i) {
        // The first '=' splits the line, so a value may contain more of them: "a=b=c" gives the
        // name a and the value b=c.
        const qsizetype equals = line.indexOf(u'=');
        if (i >= kEntries)
            return fail(QStringLiteral("it holds more than %1 entries").arg(kEntries));
        if (equals < 1 || equals == line.size() - 1)
            return fail(QStringLiteral("line %1 is not name=value with a name and a value").arg(i + 2));
        // The line's place alone picks the entry; its name is stored as read, not matched.
        m_items[size_t(i)].name = line.left(equals);
        m_items[size_t(i)].value = line.mid(equals + 1);
    }
    return true;
}

bool AppConfig::Read(const QString& path, QString* why) {
    std::optional<TextFileReader> reader = TextFileReader::Open(path, why);
    return reader && Read(*reader, why);
}

QByteArray AppConfig::FileBytes() const {
    TextFileWriter writer;
    writer.AddLine(QStringLiteral("[Setting]"));
    // An entry with an empty name or value gives a line that Read refuses, so a partly read config
    // needs FillMissing first.
    for (const Item& item : m_items)
        writer.AddLine(item.name + u'=' + item.value);
    return writer.Bytes();
}

bool AppConfig::Write(const QString& path) const {
    return WriteStagedFiles({{path, FileBytes(), {}}}).Ok();
}

int AppConfig::NeedPassword() const {
    return DecimalPrefix(Value(kNeedPassword));
}

int AppConfig::CurrentProfile() const {
    return DecimalPrefix(Value(kCurrentProfile));
}

void AppConfig::SetCurrentProfile(int index) {
    SetValue(kCurrentProfile, QString::number(index));
}

int AppConfig::ProfileShowCount() const {
    return DecimalPrefix(Value(kProfileShowCount));
}

void AppConfig::SetProfileShowCount(int count) {
    SetValue(kProfileShowCount, QString::number(count));
}

int AppConfig::ProfileShowList(int position) const {
    // Without this check position 5 would pass Value's own range test and read entry 12, a slot
    // path.
    if (position < 0 || position >= kProfiles)
        return -1;
    return DecimalPrefix(Value(kProfileShowList0 + position));
}

void AppConfig::SetProfileShowList(int position, int profile) {
    if (position >= 0 && position < kProfiles)
        SetValue(kProfileShowList0 + position, QString::number(profile));
}

QString AppConfig::ProfileSlotPath(int index) const {
    return index >= 0 && index < kProfiles ? Value(kProfileSlot0Url + index) : QString();
}

uint16_t AppConfig::Sensor() const {
    return static_cast<uint16_t>(HexPrefix(Value(kSensor)));
}

void AppConfig::SetSensor(uint16_t sensorId) {
    SetValue(kSensor, HexValue(sensorId, 4, u'0'));
}

// "0x%4X" pads with spaces after the "0x", which the lenient conversion would stop at; the spaces are
// dropped so that the value written is the value read.
uint16_t AppConfig::PreSensor() const {
    // The complement is cut to 16 bits: the default 0xCCEE reads as 0x3311, the default Sensor.
    return static_cast<uint16_t>(~HexPrefix(QString(Value(kPreST)).remove(u' ')));
}

void AppConfig::SetPreSensor(uint16_t sensorId) {
    // The complement is taken on a promoted int, so 0x3311 gives 0xFFFFCCEE; without the cast all
    // eight digits would be written.
    SetValue(kPreST, HexValue(static_cast<uint16_t>(~sensorId), 4, u' '));
}

uint32_t AppConfig::MacId() const {
    return HexPrefix(QString(Value(kMacId)).remove(u' '));
}

void AppConfig::SetMacId(uint32_t id) {
    SetValue(kMacId, HexValue(id, 4, u' '));
}

uint8_t AppConfig::MouseColor() const {
    return static_cast<uint8_t>(HexPrefix(Value(kMouseColor)));
}

void AppConfig::SetMouseColor(uint8_t color) {
    SetValue(kMouseColor, HexValue(color, 2, u'0'));
}

// A hand-edited file may carry profile entries the rest of the program cannot use. The repair: a show
// list that is not a permutation of 0..4 becomes 0 1 2 3 4, a show count outside 1..5 becomes 3, a
// current profile outside 0..4 becomes 0, and a current profile that is not shown becomes the first
// shown one.
bool AppConfig::RepairProfileEntries() {
    const AppConfig before = *this;
    bool seen[kProfiles] = {};
    bool permutation = true;
    for (int k = 0; k < kProfiles; ++k) {
        const int profile = ProfileShowList(k);
        // Five values within 0..4 and without a repeat must be a permutation: 0 1 1 3 4 fails at
        // the second 1. The range is tested first because profile indexes seen.
        if (profile < 0 || profile >= kProfiles || seen[profile])
            permutation = false;
        else
            seen[profile] = true;
    }
    if (!permutation)
        for (int k = 0; k < kProfiles; ++k)
            SetProfileShowList(k, k);
    const int count = ProfileShowCount();
    if (count < 1 || count > kProfiles)
        SetProfileShowCount(kDefaultShowCount);
    const int current = CurrentProfile();
    if (current < 0 || current >= kProfiles)
        SetCurrentProfile(0);
    // Runs last, on the repaired list and count, so the loop stays within the five positions. With
    // list 2 0 1 3 4, count 2 and current 3, only 2 and 0 are shown, and current becomes 2.
    bool shown = false;
    for (int k = 0; k < ProfileShowCount(); ++k)
        shown = shown || ProfileShowList(k) == CurrentProfile();
    if (!shown)
        SetCurrentProfile(ProfileShowList(0));
    // Texts that read as valid numbers stay as they were ("02" stays "02").
    return !(*this == before);
}

#pragma once

#include <QString>

#include <array>
#include <cstdint>

class DataFolder;
class TextFileReader;

// The application settings: 18 name/value texts in a fixed order, stored in config/config.ini.
// Numbers are text; the typed accessors convert leniently and write each entry's own format.
class AppConfig {
public:
    static constexpr int kEntries = 18;

    enum Entry : int {
        kNeedPassword = 0,
        kSensor = 1,
        kPreST = 2,
        kMacId = 3,
        kDataChange = 4,
        kCurrentProfile = 5,
        kProfileShowCount = 6,
        kProfileShowList0 = 7,
        kProfileSlot0Url = 12,
        kMouseColor = 17,
    };

    // The 18 factory entries; the slot paths lie in the data folder's config/.
    static AppConfig Defaults(const DataFolder& folder);

    // Name and value by position; a position outside 0..17 yields an empty text.
    QString Name(int pos) const;
    QString Value(int pos) const;
    void SetValue(int pos, const QString& value);
    // Entries the file did not fill (empty name) take the name and value of the same entry of defaults.
    void FillMissing(const AppConfig& defaults);

    // Reads the file: "[Setting]", then up to 18 "name=value" lines (non-empty name and value). The
    // entries are filled in order; later ones stay empty when the file ends early. False when the file
    // cannot be read, the header differs, a line breaks the rule or a 19th line follows; the entries
    // then hold whatever was read.
    // why (when given) receives the reason of a false.
    [[nodiscard]] bool Read(TextFileReader& reader, QString* why = nullptr);
    [[nodiscard]] bool Read(const QString& path, QString* why = nullptr);
    [[nodiscard]] bool Write(const QString& path) const;
    // The bytes Write puts in the file.
    QByteArray FileBytes() const;

    // Typed entries. Decimal ones are written "%d"; "Sensor" "0x%.4X"; "PreST" the 16-bit complement as
    // "0x%4X" (space padded); "Mac_ID" "0x%4X"; "MouseColor" "0x%.2X".
    int NeedPassword() const;
    int CurrentProfile() const;
    void SetCurrentProfile(int index);
    int ProfileShowCount() const;
    void SetProfileShowCount(int count);
    // Show-list position 0..4; a position outside reads as -1 and is not stored.
    int ProfileShowList(int position) const;
    void SetProfileShowList(int position, int profile);
    // Slot path of profile 0..4; empty outside.
    QString ProfileSlotPath(int index) const;
    uint16_t Sensor() const;
    void SetSensor(uint16_t sensorId);
    // The sensor the profiles' DPI defaults were last applied for (the complement of the stored value).
    uint16_t PreSensor() const;
    void SetPreSensor(uint16_t sensorId);
    uint32_t MacId() const;
    void SetMacId(uint32_t id);
    uint8_t MouseColor() const;
    void SetMouseColor(uint8_t color);

    // Replaces values of a hand-edited file that other code could not use (see the .cpp); true when
    // something changed.
    bool RepairProfileEntries();

    bool operator==(const AppConfig&) const = default;

private:
    struct Item {
        QString name;
        QString value;
        bool operator==(const Item&) const = default;
    };
    std::array<Item, kEntries> m_items;
};

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

// Our own settings beside config.ini ("config/Program.ini", same text conventions: "[Setting]", then
// name=value lines). config.ini keeps its 18 entries untouched; whatever this program adds goes here.
// Missing entries take their defaults; unknown lines are dropped on the next save.
class ProgramSettings {
public:
    enum Key : int {
        kShowHiddenSections = 0, // 1: the hidden headers and the two power options are shown too
        kSupportText,            // the support contact the access sequence shows
        kProductPageUrl,         // link button 3503
        kManualUrl,              // link button 3505
        kAutoProfileSwitch,      // 1: the profile follows the programs the profiles name
        kUpdateBaseUrl,          // the update server's folder (https, ending with a slash)
        kInstallerSuffix,        // what follows "installer_V<version>" in the installer's name
        kFirmwareUnlockValue,    // 8 hex digits that open the mouse's base flash region; empty: never
        kKeyCount,
    };

    struct Entry {
        const char* name;
        const char* defaultValue;
    };
    static const std::array<Entry, kKeyCount>& Entries();

    static constexpr const char* kFileName = "Program.ini";

    ProgramSettings();

    // Reads the file; entries the file lacks (or a file that cannot be read) keep their defaults.
    // Returns whether the file was read.
    [[nodiscard]] bool Load(const QString& path);
    // Writes every entry; false when the file cannot be written.
    [[nodiscard]] bool Save(const QString& path) const;
    // The bytes Save writes, for a save made on another thread.
    QByteArray Bytes() const;

    QString Value(Key key) const { return m_values[size_t(key)]; }
    void SetValue(Key key, const QString& value) { m_values[size_t(key)] = value; }
    // The value as a decimal number; 0 when it does not start with one.
    int IntValue(Key key) const;

private:
    QStringList Lines() const;

    std::array<QString, kKeyCount> m_values;
};

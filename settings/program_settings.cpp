#include "settings/program_settings.h"

#include "settings/number_text.h"
#include "settings/stored_text.h"
#include "settings/text_file.h"

#include <QRegularExpression>

// The update server a build points at (a CMake cache variable); empty: the check says none is set.
#ifndef KORVEX_UPDATE_BASE_URL
#define KORVEX_UPDATE_BASE_URL ""
#endif

const std::array<ProgramSettings::Entry, ProgramSettings::kKeyCount>& ProgramSettings::Entries() {
    static const std::array<Entry, kKeyCount> entries{{
        {"ShowHiddenSections", "0"},
        // Empty: the notice and the links fall back to the manual and the settings folder.
        {"SupportText", ""},
        {"ProductPageUrl", ""},
        {"ManualUrl", ""},
        {"AutoProfileSwitch", "1"},
        {"UpdateBaseUrl", KORVEX_UPDATE_BASE_URL},
        {"InstallerSuffix", ".deb"},
        {"FirmwareUnlockValue", ""},
    }};
    return entries;
}

namespace {

// Earlier builds wrote stand-in addresses in the reserved ".example" domain, which never resolves;
// a value naming such a host reads as not set.
bool NamesReservedDomain(const QString& value) {
    static const QRegularExpression kReserved(QStringLiteral("\\.example(?![A-Za-z0-9.-])"),
                                              QRegularExpression::CaseInsensitiveOption);
    return kReserved.match(value).hasMatch();
}

} // namespace

ProgramSettings::ProgramSettings() {
    for (int i = 0; i < kKeyCount; ++i)
        m_values[size_t(i)] = QString::fromLatin1(Entries()[size_t(i)].defaultValue);
}

bool ProgramSettings::Load(const QString& path) {
    std::optional<TextFileReader> reader = TextFileReader::Open(path);
    if (!reader)
        return false;
    QString line;
    if (!reader->ReadLine(line) || line != QStringLiteral("[Setting]"))
        return false;
    while (reader->ReadLine(line)) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 1)
            continue;
        const QString name = line.left(equals);
        for (int i = 0; i < kKeyCount; ++i)
            if (name == QLatin1String(Entries()[size_t(i)].name))
                m_values[size_t(i)] = NamesReservedDomain(line.mid(equals + 1))
                                          ? QString::fromLatin1(Entries()[size_t(i)].defaultValue)
                                          : line.mid(equals + 1);
    }
    return true;
}

bool ProgramSettings::Save(const QString& path) const {
    TextFileWriter writer;
    writer.AddLines(Lines());
    return writer.Commit(path);
}

QByteArray ProgramSettings::Bytes() const {
    TextFileWriter writer;
    writer.AddLines(Lines());
    return writer.Bytes();
}

QStringList ProgramSettings::Lines() const {
    QStringList lines;
    lines << QStringLiteral("[Setting]");
    for (int i = 0; i < kKeyCount; ++i) {
        // A line break inside a value would split the entry and shift every line after it.
        QString value = m_values[size_t(i)];
        if (HoldsLineBreak(value))
            value = QString::fromLatin1(Entries()[size_t(i)].defaultValue);
        lines << QLatin1String(Entries()[size_t(i)].name) + QLatin1Char('=') + value;
    }
    return lines;
}

int ProgramSettings::IntValue(Key key) const {
    return DecimalPrefix(m_values[size_t(key)]);
}

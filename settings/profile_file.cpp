#include "settings/profile_file.h"

#include "settings/hex_text.h"
#include "settings/macro_action_text.h"
#include "settings/number_text.h"
#include "settings/text_file.h"

#include <QStringList>

namespace {

constexpr int kListValues = LightingSetting::kEffects;
// Lines of a profile file, header included.
constexpr int kLayoutLines = 110;
// Characters of an "AllAction" value: 250 actions of 8 hex digits.
constexpr qsizetype kAllActionChars = MacroRecord::kMaxActions * 8;

QString ByteList(const std::array<uint8_t, kListValues>& values) {
    QString out;
    for (int k = 0; k < kListValues; ++k) {
        if (k)
            out += u'|';
        AppendHex(out, values[static_cast<size_t>(k)], 2);
    }
    return out;
}

void AppendColor(QString& out, ColorRef c) {
    AppendHex(out, RedOf(c), 2);
    AppendHex(out, GreenOf(c), 2);
    AppendHex(out, BlueOf(c), 2);
}

QString Triple(const std::array<uint8_t, 3>& bytes) {
    QString out;
    for (uint8_t b : bytes)
        AppendHex(out, b, 2);
    return out;
}

QString ColorText(ColorRef c) {
    QString out;
    AppendColor(out, c);
    return out;
}

// One line of the file being read: the position of its first "=" and the text after it.
class LineCursor {
public:
    explicit LineCursor(TextFileReader& reader) : m_reader(reader) {
        // The layout ends with the last "AllAction" line, known by the 2000 characters after its "=";
        // lines after it are not read and do not count.
        TextFileReader ahead = reader;
        QString text;
        int all = 0;
        while (ahead.ReadLine(text)) {
            ++all;
            const qsizetype equals = text.indexOf(u'=');
            if (equals >= 0 && text.size() - equals - 1 == kAllActionChars)
                m_layoutLines = all;
        }
        if (m_layoutLines == 0)
            m_layoutLines = all;
    }

    // The next line with an "=" at index minEquals or later; false at the end or when the rule fails.
    bool Next(qsizetype minEquals) {
        if (!m_reader.ReadLine(m_line))
            return false;
        ++m_read;
        m_equals = m_line.indexOf(u'=');
        return m_equals >= minEquals;
    }

    // The same for a line whose value is a text the user named, which an older version wrote without
    // refusing line breaks: such a value went on over further lines. While the file holds more lines
    // than the layout still needs (linesAfter) and the next one does not start with nextKey, the line
    // that follows belongs to the value and is joined to it with the line feed it was split at, so
    // every line after it is read in its place.
    bool NextText(qsizetype minEquals, QStringView nextKey, int linesAfter) {
        if (!Next(minEquals))
            return false;
        QString following;
        while (m_layoutLines - m_read > linesAfter && m_reader.PeekLine(following) &&
               !following.startsWith(nextKey)) {
            m_reader.ReadLine(following);
            ++m_read;
            m_line += QChar(u'\n') + following;
        }
        return true;
    }

    QStringView Key() const { return QStringView(m_line).left(m_equals); }
    QStringView Value() const { return QStringView(m_line).mid(m_equals + 1); }
    QString ValueText() const { return Value().toString(); }
    // A byte, 16-bit value or byte of a list at fixed offsets after the "=".
    uint8_t Byte(qsizetype offset = 0) const { return HexByte(m_line, m_equals + 1 + offset); }
    uint16_t Word() const { return static_cast<uint16_t>(HexPiece(m_line, m_equals + 1, 4)); }
    std::array<uint8_t, 3> Triple() const { return {Byte(0), Byte(2), Byte(4)}; }
    ColorRef Color(qsizetype offset = 0) const {
        return RgbColor(Byte(offset), Byte(offset + 2), Byte(offset + 4));
    }

private:
    TextFileReader& m_reader;
    int m_layoutLines = 0; // lines after the header up to the end of the layout
    int m_read = 0;        // lines taken so far
    QString m_line;
    qsizetype m_equals = -1;
};

constexpr qsizetype kKeyed = 1;    // "=" at index 1 or later
constexpr qsizetype kAnywhere = 0; // "=" anywhere

bool ReadByteList(LineCursor& line, std::array<uint8_t, kListValues>& values) {
    if (!line.Next(kKeyed))
        return false;
    for (int k = 0; k < kListValues; ++k)
        values[static_cast<size_t>(k)] = line.Byte(3 * k);
    return true;
}

// Lines of the layout after button u's name, launch path and macro name lines.
constexpr int kLinesPerButton = 7;
int LinesAfterButtonLine(int button, int lineOfButton) {
    return (ProfileRecord::kButtons - button) * kLinesPerButton - lineOfButton - 1;
}

bool ReadButton(LineCursor& line, int u, ButtonAssignment& button) {
    if (!line.NextText(kKeyed, QStringLiteral("\tKey%1URL=").arg(u), LinesAfterButtonLine(u, 0)))
        return false;
    button.name = line.ValueText();
    if (!line.NextText(kKeyed, QStringLiteral("\tKey%1Value=").arg(u), LinesAfterButtonLine(u, 1)))
        return false;
    button.url = line.ValueText();
    if (!line.Next(kKeyed))
        return false;
    button.functionCode = line.Triple();
    if (!line.Next(kAnywhere) || line.Value().isEmpty())
        return false;
    button.macroKeyIndex = DecimalPrefix(line.Value());
    if (!line.NextText(kAnywhere, u"\t\tMacroActionNum=", LinesAfterButtonLine(u, 4)))
        return false;
    button.macro.name = line.ValueText();
    if (!line.Next(kAnywhere) || line.Value().isEmpty())
        return false;
    // A count above the 250 slots (hand-edited file) is limited so the macro never reads past them.
    button.macro.actionCount = LimitCount(DecimalPrefix(line.Value()), MacroRecord::kMaxActions);
    return line.Next(kAnywhere) && ReadAllActions(line.Value(), button.macro.actions);
}

} // namespace

QStringList ProfileFileLines(const ProfileRecord& p) {
    QStringList lines;
    lines.reserve(110);
    lines << QStringLiteral("[Setting]");
    for (const ProfileOption& option : p.m_options)
        lines << option.key + u'=' + option.value;
    lines << QStringLiteral("DPIOffOnFlagValue=") + HexText(p.dpiOffOnFlag, 2);
    for (int d = 0; d < ProfileRecord::kDpiLevels; ++d) {
        lines << QStringLiteral("\tXYSetting%1ValueX=").arg(d + 1) + HexText(p.xySettingX[size_t(d)], 4);
        lines << QStringLiteral("\tXYSetting%1ValueY=").arg(d + 1) + HexText(p.xySettingY[size_t(d)], 4);
    }
    lines << QStringLiteral("\tCurrentDPILevelValue=") + HexText(p.currentDPILevel, 2);
    for (int d = 0; d < ProfileRecord::kDpiLevels; ++d)
        lines << QStringLiteral("\tDPILevelIndication%1Valuer=").arg(d) +
                     ColorText(p.dpiLevelIndication[size_t(d)]);
    lines << QStringLiteral("\tAngleSnapValue=") + HexText(p.angleSnapValue, 2);
    lines << QStringLiteral("\tLiftDetectionValue=") + HexText(p.liftDetectionValue, 2);
    lines << QStringLiteral("PollingRateName=") + p.m_pollingRate.name;
    lines << QStringLiteral("\tPollingRateValue=") + Triple(p.m_pollingRate.value);

    const LightingSetting& l = p.m_lighting;
    lines << QStringLiteral("Lighting1Name=") + l.lighting1Name;
    lines << QStringLiteral("\tLighting1ModeValue=") + Triple(l.lighting1ModeValue);
    lines << QStringLiteral("\tLighting1OffOn=") + HexText(l.lighting1OffOn, 2);
    lines << QStringLiteral("\tLighting1Speed=") + ByteList(l.lighting1Speed);
    lines << QStringLiteral("\tLighting1Brightness=") + ByteList(l.lighting1Brightness);
    QString selected = QStringLiteral("\tLighting1ColorSelected=");
    QString fixed = QStringLiteral("\tLighting1FixedColor=");
    for (int e = 0; e < LightingSetting::kEffects; ++e)
        for (int s = 0; s < LightingSetting::kColorSlots; ++s) {
            const QChar separator = s + 1 < LightingSetting::kColorSlots ? u'|' : u';';
            AppendHex(selected, l.lighting1ColorSelected[size_t(e)][size_t(s)], 2);
            selected += separator;
            AppendColor(fixed, l.lighting1FixedColor[size_t(e)][size_t(s)]);
            fixed += separator;
        }
    lines << selected << fixed;
    lines << QStringLiteral("\tLighting1Direction=") + ByteList(l.lighting1Direction);
    lines << QStringLiteral("Lighting2Name=") + l.lighting2Name;
    lines << QStringLiteral("\tLighting2ModeValue=") + Triple(l.lighting2ModeValue);
    lines << QStringLiteral("\tLighting2OffOn=") + HexText(l.lighting2OffOn, 2);
    lines << QStringLiteral("\tLighting2Speed=") + HexText(l.lighting2Speed, 2);
    lines << QStringLiteral("\tLighting2Brightness=") + HexText(l.lighting2Brightness, 2);
    lines << QStringLiteral("\tLighting2FixedColor=") + ColorText(l.lighting2FixedColor);

    for (int u = 0; u < ProfileRecord::kButtons; ++u) {
        const ButtonAssignment& b = p.m_buttons[size_t(u)];
        lines << QStringLiteral("Key%1Name=").arg(u) + b.name;
        lines << QStringLiteral("\tKey%1URL=").arg(u) + b.url;
        lines << QStringLiteral("\tKey%1Value=").arg(u) + Triple(b.functionCode);
        lines << QStringLiteral("\tMacroKeyIndex=%1").arg(static_cast<uint32_t>(b.macroKeyIndex));
        lines << QStringLiteral("\tMacroKey%1Name=").arg(u) + b.macro.name;
        lines << QStringLiteral("\t\tMacroActionNum=%1").arg(b.macro.actionCount);
        QString all = QStringLiteral("\t\tAllAction=");
        AppendAllActions(all, b.macro.actions);
        lines << all;
    }
    return lines;
}

bool WriteProfileFile(const ProfileRecord& profile, const QString& path) {
    TextFileWriter writer;
    writer.AddLines(ProfileFileLines(profile));
    return writer.Commit(path);
}

bool ReadProfileFile(TextFileReader& reader, ProfileRecord& p) {
    QString header;
    if (!reader.ReadLine(header) || header != QLatin1String("[Setting]"))
        return false;
    LineCursor line(reader);
    // The profile name is a text the user names; the key that follows it is the second option's.
    const QString afterName = DefaultOptions()[1].key + u'=';
    for (int i = 0; i < kOptionCount; ++i) {
        const bool ok =
            i == kOptProfileName ? line.NextText(kKeyed, afterName, kLayoutLines - 2) : line.Next(kKeyed);
        if (!ok)
            return false;
        ProfileOption& option = p.m_options[size_t(i)];
        option.key = line.Key().toString();
        option.value = line.ValueText();
    }
    if (!line.Next(kKeyed))
        return false;
    p.dpiOffOnFlag = line.Byte();
    for (int d = 0; d < ProfileRecord::kDpiLevels; ++d) {
        if (!line.Next(kKeyed))
            return false;
        p.xySettingX[size_t(d)] = line.Word();
        if (!line.Next(kKeyed))
            return false;
        p.xySettingY[size_t(d)] = line.Word();
    }
    if (!line.Next(kKeyed))
        return false;
    p.currentDPILevel = line.Byte();
    for (ColorRef& color : p.dpiLevelIndication) {
        if (!line.Next(kKeyed))
            return false;
        color = line.Color();
    }
    if (!line.Next(kKeyed))
        return false;
    p.angleSnapValue = line.Byte();
    if (!line.Next(kKeyed))
        return false;
    p.liftDetectionValue = line.Byte();
    if (!line.Next(kKeyed))
        return false;
    p.m_pollingRate.name = line.ValueText();
    if (!line.Next(kKeyed))
        return false;
    p.m_pollingRate.value = line.Triple();

    LightingSetting& l = p.m_lighting;
    if (!line.Next(kKeyed))
        return false;
    l.lighting1Name = line.ValueText();
    if (!line.Next(kKeyed))
        return false;
    l.lighting1ModeValue = line.Triple();
    if (!line.Next(kKeyed))
        return false;
    l.lighting1OffOn = line.Byte();
    if (!ReadByteList(line, l.lighting1Speed) || !ReadByteList(line, l.lighting1Brightness))
        return false;
    if (!line.Next(kKeyed))
        return false;
    for (int e = 0; e < LightingSetting::kEffects; ++e)
        for (int s = 0; s < LightingSetting::kColorSlots; ++s)
            l.lighting1ColorSelected[size_t(e)][size_t(s)] = line.Byte(3 * (10 * e + s));
    if (!line.Next(kKeyed))
        return false;
    for (int e = 0; e < LightingSetting::kEffects; ++e)
        for (int s = 0; s < LightingSetting::kColorSlots; ++s)
            l.lighting1FixedColor[size_t(e)][size_t(s)] = line.Color(7 * (10 * e + s));
    if (!ReadByteList(line, l.lighting1Direction))
        return false;
    if (!line.Next(kKeyed))
        return false;
    l.lighting2Name = line.ValueText();
    if (!line.Next(kKeyed))
        return false;
    l.lighting2ModeValue = line.Triple();
    if (!line.Next(kKeyed))
        return false;
    l.lighting2OffOn = line.Byte();
    if (!line.Next(kKeyed))
        return false;
    l.lighting2Speed = line.Byte();
    if (!line.Next(kKeyed))
        return false;
    l.lighting2Brightness = line.Byte();
    if (!line.Next(kKeyed))
        return false;
    l.lighting2FixedColor = line.Color();

    // The last line read is button 5's "AllAction"; anything after it is not read.
    for (int u = 0; u < ProfileRecord::kButtons; ++u)
        if (!ReadButton(line, u, p.m_buttons[size_t(u)]))
            return false;
    return true;
}

bool ReadProfileFile(const QString& path, ProfileRecord& profile) {
    std::optional<TextFileReader> reader = TextFileReader::Open(path);
    return reader && ReadProfileFile(*reader, profile);
}

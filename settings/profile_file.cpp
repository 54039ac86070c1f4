#include "settings/profile_file.h"

#include "settings/staged_save.h"

#include "settings/hex_text.h"
#include "settings/macro_action_text.h"
#include "settings/number_text.h"
#include "settings/text_file.h"

#include <QStringList>

#include <span>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

// Characters of an "AllAction" value: 250 actions of 8 hex digits.
constexpr qsizetype kAllActionChars = MacroRecord::kMaxActions * 8;

using Triple = std::array<uint8_t, 3>;
using ByteList = std::array<uint8_t, LightingSetting::kEffects>;
using ByteGrid = std::array<std::array<uint8_t, LightingSetting::kColorSlots>, LightingSetting::kEffects>;
using ColorGrid = std::array<std::array<ColorRef, LightingSetting::kColorSlots>, LightingSetting::kEffects>;

// How a field's value is written after its key and read back.
enum class Form : uint8_t {
    Option,    // the whole line is the option's own key and value
    Text,      // the text as it is
    Byte,      // 2 hex digits
    Word,      // 4 hex digits
    Color,     // 6 hex digits: red, green, blue
    Triple,    // 3 bytes
    ByteList,  // a byte per lighting effect, "|" between them
    ByteGrid,  // a byte per effect and colour slot, "|" between slots and ";" after each effect
    ColorGrid, // the same with colours
    Index,     // a decimal number, written unsigned; an empty value fails
    Count,     // a decimal number, limited to the 250 action slots; an empty value fails
    Actions,   // the 250 action slots; a value of any other length fails
};

// A field of a profile, const for writing and changeable for reading, with the form of its value.
template <bool kConst> struct FieldRef {
    template <class T> using Ptr = std::conditional_t<kConst, const T*, T*>;

    Form form;
    std::variant<Ptr<ProfileOption>, Ptr<QString>, Ptr<uint8_t>, Ptr<uint16_t>, Ptr<uint32_t>, Ptr<int32_t>,
                 Ptr<Triple>, Ptr<ByteList>, Ptr<ByteGrid>, Ptr<ColorGrid>, Ptr<MacroActionSlots>>
        value;

    template <class T> auto& As() const { return *std::get<Ptr<T>>(value); }
};

template <class T> FieldRef<std::is_const_v<T>> Ref(Form form, T& value) {
    return {form, &value};
}

// Where a field is in the profile: one accessor, taken for writing (const) and for reading.
struct Access {
    template <class At> constexpr Access(At at) : write(at), read(at) {}
    FieldRef<true> (*write)(const ProfileRecord& profile, int number);
    FieldRef<false> (*read)(ProfileRecord& profile, int number);
};

// The least index of a line's "=" for the line to be read.
constexpr qsizetype kKeyed = 1;    // "=" at index 1 or later
constexpr qsizetype kAnywhere = 0; // "=" anywhere

struct Field {
    const char16_t* key; // the text before the value, "=" included; "%1" is the field's number
    qsizetype minEquals;
    bool named; // a text the user named, which an older version let run on over further lines
    Access at;
};

// Fields written one after the other, the whole run repeated with the numbers first, first + 1, ...
struct FieldGroup {
    int repeats;
    int firstNumber;
    std::span<const Field> fields;
};

// An option's key is its own ("" here); the profile name is its first.
constexpr Field kProfileNameField[] = {
    {u"", kKeyed, true, [](auto& p, int n) { return Ref(Form::Option, p.m_options[size_t(n)]); }}};
constexpr Field kOptionField[] = {
    {u"", kKeyed, false, [](auto& p, int n) { return Ref(Form::Option, p.m_options[size_t(n)]); }}};
constexpr Field kDpiFlagField[] = {
    {u"DPIOffOnFlagValue=", kKeyed, false, [](auto& p, int) { return Ref(Form::Byte, p.dpiOffOnFlag); }}};
constexpr Field kDpiStepFields[] = {
    {u"\tXYSetting%1ValueX=", kKeyed, false,
     [](auto& p, int n) { return Ref(Form::Word, p.xySettingX[size_t(n - 1)]); }},
    {u"\tXYSetting%1ValueY=", kKeyed, false,
     [](auto& p, int n) { return Ref(Form::Word, p.xySettingY[size_t(n - 1)]); }},
};
constexpr Field kCurrentLevelField[] = {{u"\tCurrentDPILevelValue=", kKeyed, false,
                                         [](auto& p, int) { return Ref(Form::Byte, p.currentDPILevel); }}};
constexpr Field kLevelColorField[] = {{u"\tDPILevelIndication%1Valuer=", kKeyed, false, [](auto& p, int n) {
                                           return Ref(Form::Color, p.dpiLevelIndication[size_t(n)]);
                                       }}};
constexpr Field kSensorAndLightingFields[] = {
    {u"\tAngleSnapValue=", kKeyed, false, [](auto& p, int) { return Ref(Form::Byte, p.angleSnapValue); }},
    {u"\tLiftDetectionValue=", kKeyed, false,
     [](auto& p, int) { return Ref(Form::Byte, p.liftDetectionValue); }},
    {u"PollingRateName=", kKeyed, false, [](auto& p, int) { return Ref(Form::Text, p.m_pollingRate.name); }},
    {u"\tPollingRateValue=", kKeyed, false,
     [](auto& p, int) { return Ref(Form::Triple, p.m_pollingRate.value); }},
    {u"Lighting1Name=", kKeyed, false,
     [](auto& p, int) { return Ref(Form::Text, p.m_lighting.lighting1Name); }},
    {u"\tLighting1ModeValue=", kKeyed, false,
     [](auto& p, int) { return Ref(Form::Triple, p.m_lighting.lighting1ModeValue); }},
    {u"\tLighting1OffOn=", kKeyed, false,
     [](auto& p, int) { return Ref(Form::Byte, p.m_lighting.lighting1OffOn); }},
    {u"\tLighting1Speed=", kKeyed, false,
     [](auto& p, int) { return Ref(Form::ByteList, p.m_lighting.lighting1Speed); }},
    {u"\tLighting1Brightness=", kKeyed, false,
     [](auto& p, int) { return Ref(Form::ByteList, p.m_lighting.lighting1Brightness); }},
    {u"\tLighting1ColorSelected=", kKeyed, false,
     [](auto& p, int) { return Ref(Form::ByteGrid, p.m_lighting.lighting1ColorSelected); }},
    {u"\tLighting1FixedColor=", kKeyed, false,
     [](auto& p, int) { return Ref(Form::ColorGrid, p.m_lighting.lighting1FixedColor); }},
    {u"\tLighting1Direction=", kKeyed, false,
     [](auto& p, int) { return Ref(Form::ByteList, p.m_lighting.lighting1Direction); }},
    {u"Lighting2Name=", kKeyed, false,
     [](auto& p, int) { return Ref(Form::Text, p.m_lighting.lighting2Name); }},
    {u"\tLighting2ModeValue=", kKeyed, false,
     [](auto& p, int) { return Ref(Form::Triple, p.m_lighting.lighting2ModeValue); }},
    {u"\tLighting2OffOn=", kKeyed, false,
     [](auto& p, int) { return Ref(Form::Byte, p.m_lighting.lighting2OffOn); }},
    {u"\tLighting2Speed=", kKeyed, false,
     [](auto& p, int) { return Ref(Form::Byte, p.m_lighting.lighting2Speed); }},
    {u"\tLighting2Brightness=", kKeyed, false,
     [](auto& p, int) { return Ref(Form::Byte, p.m_lighting.lighting2Brightness); }},
    {u"\tLighting2FixedColor=", kKeyed, false,
     [](auto& p, int) { return Ref(Form::Color, p.m_lighting.lighting2FixedColor); }},
};
// The button's own lines; the macro lines take their "=" anywhere.
constexpr Field kButtonFields[] = {
    {u"Key%1Name=", kKeyed, true,
     [](auto& p, int n) { return Ref(Form::Text, p.m_buttons[size_t(n)].name); }},
    {u"\tKey%1URL=", kKeyed, true,
     [](auto& p, int n) { return Ref(Form::Text, p.m_buttons[size_t(n)].url); }},
    {u"\tKey%1Value=", kKeyed, false,
     [](auto& p, int n) { return Ref(Form::Triple, p.m_buttons[size_t(n)].functionCode); }},
    {u"\tMacroKeyIndex=", kAnywhere, false,
     [](auto& p, int n) { return Ref(Form::Index, p.m_buttons[size_t(n)].macroKeyIndex); }},
    {u"\tMacroKey%1Name=", kAnywhere, true,
     [](auto& p, int n) { return Ref(Form::Text, p.m_buttons[size_t(n)].macro.name); }},
    {u"\t\tMacroActionNum=", kAnywhere, false,
     [](auto& p, int n) { return Ref(Form::Count, p.m_buttons[size_t(n)].macro.actionCount); }},
    {u"\t\tAllAction=", kAnywhere, false,
     [](auto& p, int n) { return Ref(Form::Actions, p.m_buttons[size_t(n)].macro.actions); }},
};

// The file after its "[Setting]" header, in order.
constexpr FieldGroup kLayout[] = {
    {1, kOptProfileName, kProfileNameField},
    {kOptionCount - 1, kOptProfileName + 1, kOptionField},
    {1, 0, kDpiFlagField},
    {ProfileRecord::kDpiLevels, 1, kDpiStepFields},
    {1, 0, kCurrentLevelField},
    {ProfileRecord::kDpiLevels, 0, kLevelColorField},
    {1, 0, kSensorAndLightingFields},
    {ProfileRecord::kButtons, 0, kButtonFields},
};

// One line of the layout: its field, number and key (an option's key is the default one, which a
// reader looks for after the profile name).
struct LayoutLine {
    const Field* field;
    int number;
    QString key;
};

const std::vector<LayoutLine>& LayoutLines() {
    static const std::vector<LayoutLine> lines = [] {
        std::vector<LayoutLine> out;
        for (const FieldGroup& group : kLayout)
            for (int r = 0; r < group.repeats; ++r)
                for (const Field& field : group.fields) {
                    const int number = group.firstNumber + r;
                    QString key = QString::fromUtf16(field.key);
                    if (key.isEmpty())
                        key = DefaultOptions()[size_t(number)].key + u'=';
                    else
                        key.replace(QStringLiteral("%1"), QString::number(number));
                    out.push_back({&field, number, key});
                }
        return out;
    }();
    return lines;
}

void AppendColor(QString& out, ColorRef c) {
    AppendHex(out, RedOf(c), 2);
    AppendHex(out, GreenOf(c), 2);
    AppendHex(out, BlueOf(c), 2);
}

template <class Grid, class AppendValue> void AppendGrid(QString& out, const Grid& grid, AppendValue append) {
    for (const auto& row : grid)
        for (size_t s = 0; s < row.size(); ++s) {
            append(out, row[s]);
            out += s + 1 < row.size() ? u'|' : u';';
        }
}

QString LineText(const QString& key, const FieldRef<true>& field) {
    if (field.form == Form::Option) {
        const ProfileOption& option = field.As<ProfileOption>();
        return option.key + u'=' + option.value;
    }
    QString out = key;
    switch (field.form) {
    case Form::Option:
        break;
    case Form::Text:
        out += field.As<QString>();
        break;
    case Form::Byte:
        AppendHex(out, field.As<uint8_t>(), 2);
        break;
    case Form::Word:
        AppendHex(out, field.As<uint16_t>(), 4);
        break;
    case Form::Color:
        AppendColor(out, field.As<ColorRef>());
        break;
    case Form::Triple:
        for (uint8_t b : field.As<Triple>())
            AppendHex(out, b, 2);
        break;
    case Form::ByteList: {
        const ByteList& list = field.As<ByteList>();
        for (size_t k = 0; k < list.size(); ++k) {
            if (k)
                out += u'|';
            AppendHex(out, list[k], 2);
        }
        break;
    }
    case Form::ByteGrid:
        AppendGrid(out, field.As<ByteGrid>(), [](QString& text, uint8_t b) { AppendHex(text, b, 2); });
        break;
    case Form::ColorGrid:
        AppendGrid(out, field.As<ColorGrid>(), AppendColor);
        break;
    case Form::Index:
        out += QString::number(static_cast<uint32_t>(field.As<int32_t>()));
        break;
    case Form::Count:
        out += QString::number(field.As<uint32_t>());
        break;
    case Form::Actions:
        AppendAllActions(out, field.As<MacroActionSlots>());
        break;
    }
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
    // Lines taken so far (after the header).
    int Read() const { return m_read; }
    QStringView Value() const { return QStringView(m_line).mid(m_equals + 1); }
    QString ValueText() const { return Value().toString(); }
    // A byte, 16-bit value or byte of a list at fixed offsets after the "=".
    uint8_t Byte(qsizetype offset = 0) const { return HexByte(m_line, m_equals + 1 + offset); }
    uint16_t Word() const { return static_cast<uint16_t>(HexPiece(m_line, m_equals + 1, 4)); }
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

// Stores the value of the line just taken; false when the value is not acceptable.
bool ReadValue(const LineCursor& line, const FieldRef<false>& field) {
    switch (field.form) {
    case Form::Option: {
        ProfileOption& option = field.As<ProfileOption>();
        option.key = line.Key().toString();
        option.value = line.ValueText();
        return true;
    }
    case Form::Text:
        field.As<QString>() = line.ValueText();
        return true;
    case Form::Byte:
        field.As<uint8_t>() = line.Byte();
        return true;
    case Form::Word:
        field.As<uint16_t>() = line.Word();
        return true;
    case Form::Color:
        field.As<ColorRef>() = line.Color();
        return true;
    case Form::Triple:
        field.As<Triple>() = {line.Byte(0), line.Byte(2), line.Byte(4)};
        return true;
    case Form::ByteList: {
        ByteList& list = field.As<ByteList>();
        for (size_t k = 0; k < list.size(); ++k)
            list[k] = line.Byte(qsizetype(3 * k));
        return true;
    }
    case Form::ByteGrid: {
        ByteGrid& grid = field.As<ByteGrid>();
        for (size_t e = 0; e < grid.size(); ++e)
            for (size_t s = 0; s < grid[e].size(); ++s)
                grid[e][s] = line.Byte(qsizetype(3 * (grid[e].size() * e + s)));
        return true;
    }
    case Form::ColorGrid: {
        ColorGrid& grid = field.As<ColorGrid>();
        for (size_t e = 0; e < grid.size(); ++e)
            for (size_t s = 0; s < grid[e].size(); ++s)
                grid[e][s] = line.Color(qsizetype(7 * (grid[e].size() * e + s)));
        return true;
    }
    case Form::Index:
        if (line.Value().isEmpty())
            return false;
        field.As<int32_t>() = DecimalPrefix(line.Value());
        return true;
    case Form::Count:
        if (line.Value().isEmpty())
            return false;
        // A count above the 250 slots (hand-edited file) is limited so the macro never reads past them.
        field.As<uint32_t>() = LimitCount(DecimalPrefix(line.Value()), MacroRecord::kMaxActions);
        return true;
    case Form::Actions:
        return ReadAllActions(line.Value(), field.As<MacroActionSlots>());
    }
    return false;
}

} // namespace

QStringList ProfileFileLines(const ProfileRecord& p) {
    const std::vector<LayoutLine>& layout = LayoutLines();
    QStringList lines;
    lines.reserve(qsizetype(layout.size()) + 1);
    lines << QStringLiteral("[Setting]");
    for (const LayoutLine& line : layout)
        lines << LineText(line.key, line.field->at.write(p, line.number));
    return lines;
}

QByteArray ProfileFileBytes(const ProfileRecord& profile) {
    TextFileWriter writer;
    writer.AddLines(ProfileFileLines(profile));
    return writer.Bytes();
}

bool WriteProfileFile(const ProfileRecord& profile, const QString& path) {
    return WriteStagedFiles({{path, ProfileFileBytes(profile), {}}}).Ok();
}

bool ReadProfileFile(TextFileReader& reader, ProfileRecord& p, QString* why) {
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    QString header;
    if (!reader.ReadLine(header))
        return fail(QStringLiteral("it is empty"));
    if (header != QLatin1String("[Setting]"))
        return fail(QStringLiteral("its first line is \"%1\", not [Setting] (%2)")
                        .arg(header.left(40), reader.FormatText()));
    LineCursor line(reader);
    // Field by field; the last line read is button 5's "AllAction" and anything after it is not read.
    const std::vector<LayoutLine>& layout = LayoutLines();
    for (size_t i = 0; i < layout.size(); ++i) {
        const Field& field = *layout[i].field;
        const QString key = layout[i].key.trimmed().remove(u'=');
        // A named text ends where the next line's key starts.
        const bool taken = field.named && i + 1 < layout.size()
                               ? line.NextText(field.minEquals, layout[i + 1].key, int(layout.size() - 1 - i))
                               : line.Next(field.minEquals);
        // Lines are counted with the header as line 1.
        if (!taken && line.Read() <= int(i))
            return fail(QStringLiteral("it ends after line %1, where a %2 line is due")
                            .arg(line.Read() + 1)
                            .arg(key));
        if (!taken)
            return fail(QStringLiteral("line %1, where a %2 line is due, is not key=value")
                            .arg(line.Read() + 1)
                            .arg(key));
        if (!ReadValue(line, field.at.read(p, layout[i].number)))
            return fail(QStringLiteral("line %1 (%2) has no usable value").arg(line.Read() + 1).arg(key));
    }
    return true;
}

bool ReadProfileFile(const QString& path, ProfileRecord& profile, QString* why) {
    std::optional<TextFileReader> reader = TextFileReader::Open(path, why);
    return reader && ReadProfileFile(*reader, profile, why);
}

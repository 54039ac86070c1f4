/*
 * Turns a button function written as text into a ButtonFunctionArg with a code, a label and, for
 * some forms, a program path or a macro record. ParseButtonFunction splits the text at the first
 * colon and hands fire, key, launch and macro to their own parsers; other text is looked up whole
 * in the function table. Failures come back through the error field with the other fields left as
 * constructed, so error has to be checked before the code is used.
 */
#include "button_function_arg.h"

#include "macros/macro_library.h"
#include "settings/key_names.h"
#include "settings/text_table.h"

#include <QFileInfo>
#include <QStringList>

namespace {

constexpr int kTextFire = 26;

struct ModifierName {
    const char* name;
    uint8_t bit;
};

// Aliases share a bit, and ParseKey ORs the bits together, so naming both ctrl and control still
// gives 0x01.
constexpr ModifierName kModifierNames[] = {
    {"ctrl", 0x01}, {"control", 0x01}, {"shift", 0x02}, {"alt", 0x04},
    {"win", 0x08},  {"super", 0x08},   {"meta", 0x08},
};

// Virtual keys the keyboard dialog never captures: the Windows keys and the left and right Shift,
// Ctrl and Alt keys, which are chosen as modifiers instead.
bool IsCapturable(int vk) {
    return vk != 91 && vk != 92 && (vk < 160 || vk > 165);
}

ButtonFunctionArg Error(const QString& message) {
    ButtonFunctionArg arg;
    arg.error = message;
    return arg;
}

// Blanks around the number are accepted. The value is written even on failure, as 0 for text that
// is no number, so only the returned flag tells a real 0 from a bad one.
bool ParseByte(const QString& text, int min, int max, int& value) {
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok && value >= min && value <= max;
}

ButtonFunctionArg ParseFire(const QString& params, const TextTable& texts) {
    const QStringList parts = params.split(u',');
    int p1 = 0, p2 = 0;
    // The size test comes first because parts[1] is read after it. 10,3 gives the code bytes
    // FN_FIRE, 10, 3, while 4,0 fails on the lower limit of P1.
    if (parts.size() != 2 || !ParseByte(parts[0], 5, 255, p1) || !ParseByte(parts[1], 0, 255, p2))
        return Error(QStringLiteral("fire needs two numbers: fire:P1,P2 with P1 in 5..255 and P2 in 0..255"));
    ButtonFunctionArg arg;
    arg.code = {FN_FIRE, static_cast<uint8_t>(p1), static_cast<uint8_t>(p2)};
    arg.label = texts.Text(kTextFire);
    return arg;
}

// Ctrl+Shift+A gives modifiers 0x01 | 0x02 = 0x03 and the key A. Ctrl+Shift alone is accepted too
// and leaves vk at -1, meaning no key. Ctrl+A+Shift fails, since a part that is not a modifier
// must come last.
ButtonFunctionArg ParseKey(const QString& combination) {
    const QStringList parts = combination.split(u'+');
    uint8_t modifiers = 0;
    int vk = -1;
    for (int i = 0; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        bool isModifier = false;
        for (const ModifierName& m : kModifierNames) {
            if (part.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0) {
                modifiers |= m.bit;
                isModifier = true;
            }
        }
        if (isModifier)
            continue;
        if (i != parts.size() - 1)
            return Error(
                QStringLiteral("'%1' is not a modifier; modifiers are Ctrl, Shift, Alt and Win").arg(part));
        vk = VirtualKeyOfName(part);
        if (vk < 0 || !IsCapturable(vk))
            return Error(QStringLiteral("unknown key '%1'").arg(part));
    }
    if (modifiers == 0 && vk < 0)
        return Error(QStringLiteral("key needs a key or a modifier, e.g. key:Ctrl+Shift+A"));
    ButtonFunctionArg arg;
    arg.code = KeyboardCode(modifiers, vk);
    arg.label = KeyboardLabel(modifiers, vk);
    return arg;
}

ButtonFunctionArg ParseLaunch(const QString& path) {
    const QFileInfo info(path);
    // Folders are refused as well as missing files, but nothing here tests whether the file can be
    // run.
    if (path.isEmpty() || !info.isFile())
        return Error(QStringLiteral("launch needs the path of an existing program: launch:PATH"));
    ButtonFunctionArg arg;
    arg.code = {FN_LAUNCH, 0x05, 0x00};
    arg.label = info.fileName();
    // A relative path is resolved against the current directory now, so a later change of
    // directory does not affect the result.
    arg.url = info.absoluteFilePath();
    return arg;
}

ButtonFunctionArg ParseMacro(const QString& name, const TextTable& texts, const MacroLibrary& library) {
    const MacroRecord* found = nullptr;
    library.ForEach([&](const MacroLocation&, const MacroLibraryItem& item) {
        // The walk goes on after a match, so the test of found keeps the first of several macros
        // with the same name. The name must match exactly, including case.
        if (!found && item.isFolder != 1 && item.macro && item.name == name)
            found = item.macro.get();
    });
    if (!found)
        return Error(QStringLiteral("no macro named '%1' in the macro library").arg(name));
    ButtonFunctionArg arg;
    arg.code = {FN_MACRO, 0x00, 0x00};
    arg.label = texts.Text(kTextMacroPrefix) + found->name;
    // This points at the record held by the library item, which must outlive the result.
    arg.macro = found;
    return arg;
}

} // namespace

int VirtualKeyOfName(const QString& name) {
    // When two codes share a name, the lowest wins. Undefined entries are skipped, so that word
    // never resolves to a key.
    for (int vk = 0; vk < 256; ++vk) {
        const QString& known = KeyNameTable()[static_cast<size_t>(vk)];
        if (known != QLatin1String("Undefined") && known.compare(name, Qt::CaseInsensitive) == 0)
            return vk;
    }
    return -1;
}

ButtonFunctionArg ParseButtonFunction(const QString& text, const TextTable& texts,
                                      const MacroLibrary& library) {
    // Only the first colon splits, so launch:C:\Tools\app.exe keeps C:\Tools\app.exe whole as the
    // path.
    const qsizetype colon = text.indexOf(u':');
    const QString head = colon < 0 ? text : text.left(colon);
    const QString rest = colon < 0 ? QString() : text.mid(colon + 1);
    if (head == QLatin1String("fire") && colon >= 0)
        return ParseFire(rest, texts);
    if (head == QLatin1String("key") && colon >= 0)
        return ParseKey(rest);
    if (head == QLatin1String("launch") && colon >= 0)
        return ParseLaunch(rest);
    if (head == QLatin1String("macro") && colon >= 0)
        return ParseMacro(rest, texts, library);

    const FunctionEntry* entry = FindFunction(text);
    // These entries need values that a bare name does not carry, so they are refused with the same
    // error as an unknown name.
    const bool needsDialog =
        entry &&
        (entry->source == FunctionSource::FireDialog || entry->source == FunctionSource::MacroDialog ||
         entry->source == FunctionSource::KeyboardDialog || entry->source == FunctionSource::LaunchDialog);
    if (!entry || needsDialog)
        return Error(QStringLiteral("unknown button function '%1' (see korvexctl set --help)").arg(text));
    ButtonFunctionArg arg;
    arg.code = entry->code;
    arg.label = FunctionLabel(*entry, texts);
    return arg;
}

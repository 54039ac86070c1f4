/*
 * Moves stored captions to another language by finding the known text a label equals and putting
 * the same text of the new table in its place. RetranslateOwnCaptions walks the buttons, the
 * profile name and the two lighting names; its helpers return whether a label really changed, and
 * the sum of that is the result.
 */
#include "app/own_captions.h"

#include "macros/function_codes.h"
#include "settings/profile_record.h"
#include "settings/text_table.h"

#include <optional>

namespace {

// Default profile names and lighting effect names: text numbers whose caption a label may carry.
constexpr int kFirstProfileName = 85;
constexpr int kLastProfileName = 89;
constexpr int kFirstEffectName = 100;
constexpr int kLastEffectName = 111;
// The fire dialog's caption, which any fire code may carry.
constexpr int kTextFireKey = 26;

// The text number in first..last whose caption in one of the known languages is label.
std::optional<int> OwnTextNumber(const QString& label, const std::vector<const TextTable*>& known, int first,
                                 int last) {
    if (label.isEmpty())
        return std::nullopt;
    // The tables are tried in the caller's order and the numbers upwards, so a caption that occurs
    // twice gives the first match.
    for (const TextTable* texts : known)
        for (int n = first; n <= last; ++n)
            if (texts->Text(n) == label)
                return n;
    return std::nullopt;
}

bool Replace(QString& label, const QString& now) {
    // An empty new caption keeps the old label, and an equal one does not count as a change.
    if (now.isEmpty() || label == now)
        return false;
    label = now;
    return true;
}

bool RetranslateButton(ButtonAssignment& button, const std::vector<const TextTable*>& known,
                       const TextTable& now) {
    const FunctionCode& code = button.functionCode;
    if (code[0] == FN_MACRO) {
        // The macro's name after the program's prefix is the user's; the prefix follows the language.
        for (const TextTable* texts : known) {
            // An empty prefix is passed over because every name starts with it. With "M:" known
            // and "K:" new, "M:Jump" becomes "K:Jump".
            const QString prefix = texts->Text(kTextMacroPrefix);
            if (!prefix.isEmpty() && button.name.startsWith(prefix))
                return Replace(button.name, now.Text(kTextMacroPrefix) + button.name.mid(prefix.size()));
        }
        return false;
    }
    if (const FunctionEntry* entry = FindFunctionByCode(code)) {
        for (const TextTable* texts : known)
            if (FunctionLabel(*entry, *texts) == button.name)
                return Replace(button.name, FunctionLabel(*entry, now));
    }
    // Reached also when the code has a function entry but the label is not its caption in a known
    // language.
    if (code[0] == FN_FIRE && OwnTextNumber(button.name, known, kTextFireKey, kTextFireKey))
        return Replace(button.name, now.Text(kTextFireKey));
    return false;
}

bool RetranslateNumbered(QString& label, const std::vector<const TextTable*>& known, const TextTable& now,
                         int first, int last) {
    const std::optional<int> number = OwnTextNumber(label, known, first, last);
    // A label equal to known text 87 becomes the new table's text 87.
    return number && Replace(label, now.Text(*number));
}

} // namespace

int RetranslateOwnCaptions(ProfileRecord& profile, const std::vector<const TextTable*>& known,
                           const TextTable& now) {
    int changed = 0;
    for (ButtonAssignment& button : profile.m_buttons)
        changed += RetranslateButton(button, known, now) ? 1 : 0;
    QString name = profile.ProfileName();
    if (RetranslateNumbered(name, known, now, kFirstProfileName, kLastProfileName)) {
        // The name changed above is a copy, so it has to be stored back.
        profile.SetProfileName(name);
        ++changed;
    }
    LightingSetting& lighting = profile.m_lighting;
    changed +=
        RetranslateNumbered(lighting.lighting1Name, known, now, kFirstEffectName, kLastEffectName) ? 1 : 0;
    changed +=
        RetranslateNumbered(lighting.lighting2Name, known, now, kFirstEffectName, kLastEffectName) ? 1 : 0;
    return changed;
}

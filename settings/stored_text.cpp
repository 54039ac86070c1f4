/*
 * Both refusal functions rest on HoldsLineBreak and return a finished message, an empty one
 * meaning that the text can be stored.
 */
#include "settings/stored_text.h"

#include "settings/profile_record.h"

bool HoldsLineBreak(QStringView text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

QString LineBreakRefusal(QStringView what, QStringView text) {
    if (!HoldsLineBreak(text))
        return {};
    return QStringLiteral("%1 holds a line break (carriage return or line feed), which a settings file "
                          "cannot store")
        .arg(what);
}

QString ProfileTextRefusal(const ProfileRecord& profile) {
    QString refusal = LineBreakRefusal(u"the profile name", profile.ProfileName());
    // The condition on refusal ends the loop at the first offending text, so the profile name is
    // reported before any button. Messages count buttons from 1: i = 0 gives "button 1's label".
    for (int i = 0; i < ProfileRecord::kButtons && refusal.isEmpty(); ++i) {
        const ButtonAssignment& button = *profile.Button(i);
        const struct {
            const char* what;
            const QString& text;
        } texts[] = {{"label", button.name}, {"launch path", button.url}, {"macro name", button.macro.name}};
        for (const auto& t : texts) {
            refusal = LineBreakRefusal(QStringLiteral("button %1's %2").arg(i + 1).arg(QLatin1String(t.what)),
                                       t.text);
            if (!refusal.isEmpty())
                break;
        }
    }
    return refusal;
}

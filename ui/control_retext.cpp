#include "ui/control_retext.h"

#include "ui/dlg_base.h"
#include "ui/static_controls.h"
#include "ui/ui_metrics.h"

#include <QFont>
#include <QHash>

void RetextControls(CDlgBase& dialog, const QStringList& before, const QStringList& after,
                    const QFont& beforeFont) {
    // The highest number wins where a language uses one text under several numbers: a text that was
    // changed took a new, higher number, and the controls show the new one.
    QHash<QString, qsizetype> numbers;
    for (qsizetype number = 0; number < before.size(); ++number) {
        const QString& text = before[number];
        if (!text.isEmpty())
            numbers.insert(text, number);
    }
    const auto translated = [&](const QString& text) -> QString {
        const auto it = numbers.constFind(text);
        return it == numbers.constEnd() ? text : after.value(it.value());
    };
    for (int layer = 0; layer < CDlgBase::kLayerCount; ++layer) {
        for (const auto& control : dialog.Layer(layer)) {
            if (!control->GetText().isEmpty())
                control->SetText(translated(control->GetText()));
            if (!control->AccessibleNameText().isEmpty())
                control->SetAccessibleName(translated(control->AccessibleNameText()),
                                           control->AccessibleNameArgument());
            if (auto* label = dynamic_cast<CStaticText*>(control.get());
                label && !label->DisplayText().isEmpty())
                label->SetDisplayText(translated(label->DisplayText()));
            if (control->Font().family() == beforeFont.family() &&
                control->Font().pixelSize() == beforeFont.pixelSize())
                control->SetFont(g_uiFontHeight, g_uiFontFace);
        }
    }
}

#pragma once

#include <QAccessible>

class CControlBase;
class CDlgBase;
class QAccessibleInterface;
class QObject;
class QString;

// The screen-reader side of the skinned windows: a dialog's children are its drawn controls (a list's
// children its rows), a list popup's children its items. InstallAccessibleFactory registers it once.
void InstallAccessibleFactory();
QAccessibleInterface* AccessibleFactory(const QString& className, QObject* object);

// Events are built only while a screen reader listens, or while an observer installed here does: it
// sees every event the skinned dialogs send, beside the screen reader (null removes it).
void SetAccessibleEventObserver(QAccessible::UpdateHandler observer);

// Tell a running screen reader that the focus moved to control.
void NotifyAccessibleFocus(CDlgBase& dialog, CControlBase& control);
// Tell it what changed since the last call: states, values, names and the controls shown.
void NotifyAccessibleChanges(CDlgBase& dialog);

#pragma once

class QAccessibleInterface;
class QObject;

// The screen-reader side of a list popup: its children are its items, each a menu item (or a
// separator) that a press action chooses. Null for any other object.
QAccessibleInterface* AccessiblePopupFactory(QObject* object);

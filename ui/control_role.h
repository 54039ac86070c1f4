#pragma once

#include <QString>

// What a control is to the keyboard and to a screen reader.
enum class ControlRole {
    None, // decoration: neither in the tab order nor in the accessibility tree
    PushButton,
    CheckBox,
    RadioButton,
    Slider,
    Dial,
    ComboBox,
    List,
    StaticText,
    Link,
    PageTab,
    Header, // a button that opens and closes a section below it
    ProgressBar,
    ScrollBar,
};

// Whether controls of this role take the keyboard focus (when shown, enabled and hit-testable).
bool RoleTakesFocus(ControlRole role);

// The states a screen reader reads beside disabled and focused.
struct ControlStates {
    bool checkable = false;
    bool checked = false;
    bool selected = false;
    bool expandable = false;
    bool expanded = false;
    bool operator==(const ControlStates&) const = default;
};

// The value of a slider or dial: an index between minimum and maximum.
struct ControlRange {
    int value = 0;
    int minimum = 0;
    int maximum = 0;
    bool operator==(const ControlRange&) const = default;
};

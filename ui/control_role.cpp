/*
 * Decides which roles take keyboard focus, naming every role and using no default label, so that
 * compiler switch warnings can reveal a newly added role that is not handled.
 */
#include "ui/control_role.h"

bool RoleTakesFocus(ControlRole role) {
    switch (role) {
    case ControlRole::PushButton:
    case ControlRole::CheckBox:
    case ControlRole::RadioButton:
    case ControlRole::Slider:
    case ControlRole::Dial:
    case ControlRole::ComboBox:
    case ControlRole::List:
    case ControlRole::Link:
    case ControlRole::PageTab:
    case ControlRole::Header:
        return true;
    case ControlRole::None:
    case ControlRole::StaticText:
    case ControlRole::ProgressBar:
    case ControlRole::ScrollBar:
        return false;
    }
    return false;
}

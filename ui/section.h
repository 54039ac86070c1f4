#pragma once

class CDlgBase;

// A part of a skinned window with its own controls, message ids and refresh: a section of the main
// window's right column or an area of its left column. The window creates and places sections and
// routes nothing itself: each section maps its own messages on the dialog.
class Section {
public:
    virtual ~Section() = default;

    // The control layer the section's controls live in (0 for areas that are always shown).
    virtual int Layer() const = 0;
    // Creates the section's controls into its layer; called once, while the dialog creates controls.
    virtual void CreateControls(CDlgBase& dialog) = 0;
    // Maps the section's notifications (control ids, popup messages) on the dialog.
    virtual void MapMessages(CDlgBase& dialog) = 0;
    // Brings every control of the section in line with the model.
    virtual void Refresh() = 0;
    // Forgets transient state (open pickers, pending edits), as after a factory reset.
    virtual void ClearTransientState() {}
    // Moves the controls under the header whose top-left corner is (x, y), design pixels. Sections
    // that do not move (the left column) ignore it.
    virtual void Place(int x, int y) {
        (void)x;
        (void)y;
    }
};

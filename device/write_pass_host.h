#pragma once

#include <cstdint>

// What the write pass needs from the window around it.
class WritePassHost {
public:
    virtual ~WritePassHost() = default;
    virtual bool WindowActive() const = 0; // m_bWindowActive
    virtual bool Linked() const = 0;       // m_bLinked
    // The modeless, topmost attention notice with the given language text.
    virtual void ShowAttention(int textNumber) = 0;
    // The progress display with the given language text. batch is the id of the batch whose
    // transaction outcomes carry the real progress, or 0 when there is none to follow.
    virtual void ShowProgress(int textNumber, uint64_t batch) = 0;
    // Restarts the deferred save (timer 70, 10 s) and sets m_bSavePending.
    virtual void RestartDeferredSave() = 0;
    // Refreshes the main window from the model.
    virtual void Refresh() = 0;
};

// What the factory reset needs beyond the write pass's host.
class FactoryResetHost {
public:
    virtual ~FactoryResetHost() = default;
    // The modal confirmation dialog; true when the user confirmed.
    virtual bool ConfirmFactoryReset() = 0;
    // Saves the current profile to its profile file.
    virtual void SaveCurrentProfile() = 0;
    // Clears the main window's transient page state.
    virtual void ClearTransientPageState() = 0;
};

#pragma once

// The window's activity flags, owned by the application state.
struct WindowFlags {
    bool& active; // m_bWindowActive: the window may be shown, settings may be written
    bool& linked; // m_bLinked: the mouse answers (through the receiver)
};

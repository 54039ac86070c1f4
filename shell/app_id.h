#pragma once

// The program's id: the AppStream id, the name of its desktop entry (<id>.desktop) and the app id
// the window gives the compositor (Wayland's xdg-shell app_id), so that docks and task switchers find
// the entry, its name and its icon.
inline constexpr const char* kAppId = "io.github.korvex.Korvex";

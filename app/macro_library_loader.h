#pragma once

#include "device/transport/owner_post.h"
#include "macros/macro_library.h"
#include "settings/data_folder.h"
#include "timing/lifetime_token.h"

#include <functional>
#include <memory>
#include <thread>
#include <vector>

// Reads the macro library file on a worker thread, so the window's first frame does not wait for a
// large library. The owner thread installs what was read into its library, either when the worker's
// notice arrives or, earlier, when something needs the library now (Wait blocks until the file is
// read). Until then Loaded is false: users of the library wait for it or defer their work to
// WhenLoaded.
class MacroLibraryLoader {
public:
    // library: the owner's library, replaced by the file's contents on installation.
    explicit MacroLibraryLoader(MacroLibrary& library);
    // Abandons a read in progress.
    ~MacroLibraryLoader();
    MacroLibraryLoader(const MacroLibraryLoader&) = delete;
    MacroLibraryLoader& operator=(const MacroLibraryLoader&) = delete;

    // Starts reading the folder's library file; post hands the worker's notice to the owner thread.
    void Start(const DataFolder& folder, OwnerPost post);
    // The library holds the file's contents (also true when nothing was ever started).
    bool Loaded() const { return m_loaded; }
    // Installs the library now, waiting for the worker when it is still reading.
    void Wait();
    // Runs call once the library is installed: at once when it is.
    void WhenLoaded(std::function<void()> call);
    // For the program's end, before the notice's receiver goes: waits for a worker still reading;
    // what it read is not installed, nothing waiting runs and a notice still queued does nothing.
    void Abandon();

private:
    void Install();

    MacroLibrary& m_library;
    MacroLibrary m_read;
    std::thread m_worker;
    bool m_loaded = true;
    std::vector<std::function<void()>> m_waiting;
    // A notice that arrives after the loader is gone finds it expired.
    LifetimeToken m_alive;
};

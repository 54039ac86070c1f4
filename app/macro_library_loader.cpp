#include "app/macro_library_loader.h"

#include "macros/macro_library_file.h"

#include <sys/resource.h>

namespace {

// The worker thread's nice value (Linux gives each thread its own; who 0 is the calling thread).
constexpr int kReaderNice = 10;

} // namespace

MacroLibraryLoader::MacroLibraryLoader(MacroLibrary& library) : m_library(library) {}

MacroLibraryLoader::~MacroLibraryLoader() {
    Abandon();
}

void MacroLibraryLoader::Abandon() {
    m_alive.Revoke();
    if (m_worker.joinable())
        m_worker.join();
    m_waiting.clear();
}

void MacroLibraryLoader::Start(const DataFolder& folder, OwnerPost post) {
    Wait(); // one read at a time
    m_loaded = false;
    const LifetimeWatch alive = m_alive.Watch();
    // The worker touches only its own library and the file; the owner reads m_read after joining.
    m_worker = std::thread([this, path = MacroLibraryPath(folder), post = std::move(post), alive] {
        // On a busy machine the read yields to the window's thread, whose first frame comes first.
        setpriority(PRIO_PROCESS, 0, kReaderNice);
        // A library that does not read is logged by the reader; the program goes on with what was read.
        static_cast<void>(LoadMacroLibraryFile(path, m_read));
        post([this, alive] {
            if (!alive.expired())
                Wait();
        });
    });
}

void MacroLibraryLoader::Wait() {
    if (m_loaded)
        return;
    if (m_worker.joinable())
        m_worker.join();
    Install();
}

void MacroLibraryLoader::WhenLoaded(std::function<void()> call) {
    if (m_loaded)
        call();
    else
        m_waiting.push_back(std::move(call));
}

void MacroLibraryLoader::Install() {
    // A missing file leaves an empty library with the next macro index 1, as a read in place does.
    m_library = std::move(m_read);
    m_read = MacroLibrary();
    m_loaded = true;
    for (auto waiting = std::exchange(m_waiting, {}); auto& call : waiting)
        call();
}

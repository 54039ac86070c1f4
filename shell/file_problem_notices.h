#pragma once

#include <QString>

#include <functional>

struct AppState;
struct SaveResult;

// What the user hears about the settings files: once at start, the files that could not be read and
// why nothing can be saved in the data folder; after a save, which files were not written (unless the
// start already said that nothing can be saved here).
class FileProblemNotices {
public:
    using Show = std::function<void(const QString& message)>;
    FileProblemNotices(const AppState& state, Show show) : m_state(state), m_show(std::move(show)) {}

    void TellAtStart() const;
    // Nothing for a save that wrote its files.
    void TellSaveResult(const SaveResult& result) const;

private:
    const AppState& m_state;
    Show m_show;
};

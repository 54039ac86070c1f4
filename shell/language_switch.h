#pragma once

#include <QFont>
#include <QString>

#include <functional>
#include <vector>

struct AppState;
class TextTable;

// The switch of the window program to another language: the selector in the data folder, the texts
// and font read anew into the state, the labels the program gave re-translated in every profile (those
// the user typed stay; no file is rewritten), then everything that shows texts told, in the order it was
// added (the font first, then the window, then the rest). A language that cannot be read leaves
// everything as it was, the selector included.
class LanguageSwitch {
public:
    // Shows texts: called once the state holds the new texts, with the old texts and font.
    using Retext = std::function<void(const TextTable& before, const QFont& beforeFont)>;

    explicit LanguageSwitch(AppState& state) : m_state(state) {}

    void AddView(Retext retext) { m_views.push_back(std::move(retext)); }
    // From the language of previous to that of code; false when the texts could not be read (the
    // selector names previous again and no view is told).
    bool SwitchTo(const QString& code, const QString& previous);

private:
    AppState& m_state;
    std::vector<Retext> m_views;
};

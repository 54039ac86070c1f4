#pragma once

#include "app/access_sequence.h"
#include "app/section_layout.h"
#include "device/roles/change_hub.h"
#include "ui/dlg_base.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct AppState;
class CCheckButton;
class Section;
class TextTable;

// What the window shows that comes from our own settings and the build.
struct WindowConfig {
    bool showAllSections = false; // the lighting, debounce, pairing and update headers too
    QString supportText;          // the access sequence's notice
    QString productPageUrl;       // link 3503
    QString manualUrl;            // link 3505
    QString versionText;          // control 3021
};

// What the window's own controls ask of the program.
struct WindowActions {
    std::function<void()> quit;           // 2001, the close button
    std::function<void()> hide;           // 2002 and 2048, the minimise button
    std::function<void()> restore;        // 2999, a second start
    std::function<void()> factoryReset;   // 2045
    std::function<void(QString)> openUrl; // 3503, 3505
    std::function<void()> apply;          // 2047, and 2046 before it hides the window
};

// The main window: layer 0 with the window's own controls (frame, logo, close and minimise, the
// section headers, reset, version, links), the sections of the right column under their headers and
// the areas of the left column. Each section creates, maps and refreshes its own controls; the window
// keeps the accordion, the paint order, the button number highlight and the access sequence.
class CKorvexDlg : public CDlgBase {
public:
    static constexpr unsigned kCloseId = 2001;
    static constexpr unsigned kMinimiseId = 2002;
    static constexpr unsigned kMinimiseAltId = 2048;
    static constexpr unsigned kRestoreMessage = 2999;
    static constexpr unsigned kFactoryResetId = 2045;
    static constexpr unsigned kApplyId = 2047;
    static constexpr unsigned kApplyAndHideMessage = 2046;
    static constexpr unsigned kProductLinkId = 3503;
    static constexpr unsigned kManualLinkId = 3505;
    static constexpr unsigned kVersionId = 3021;
    static constexpr int kTextSupportTitle = 341;

    CKorvexDlg(AppState& state, WindowConfig config, WindowActions actions);
    ~CKorvexDlg() override;

    // Both are set before the controls are created.
    void SetConfig(WindowConfig config);
    // The access sequence's notice, once the texts of the window's language are loaded.
    void SetSupportText(const QString& text) { m_config.supportText = text; }
    const QString& SupportText() const { return m_config.supportText; }
    void SetActions(WindowActions actions) { m_actions = std::move(actions); }

    // Sections are added before the controls are created. header: the right column's section the
    // object fills; none for an area of the left column. follows: the model groups the section shows;
    // an announcement on the hub that names one of them refreshes it.
    void AddSection(std::unique_ptr<Section> section, std::optional<SectionId> header = std::nullopt,
                    ModelGroups follows = ModelGroups::All());
    // The hub whose announcements refresh the sections (those added before and after); a reset also
    // clears their transient state.
    void FollowChanges(ChangeHub& hub);

    // The refresh routine: the profile tab variable from the settings, then every section.
    void RefreshAll();
    void ClearTransientState();

    // A header click: toggles the section, applies the room rule, shows the open sections' layers,
    // lays out the column and refreshes.
    void ToggleSection(SectionId id);
    // What a click on the header does: toggles its checked flag, then ToggleSection.
    void ClickHeader(SectionId id);
    const SectionStates& Sections() const { return m_states; }
    // The lift-off header follows the opened mouse's sensor (unless every section is shown).
    void SetLiftOffCapable(bool capable);
    // Shows or hides the headers shown only with every section, at once; a hidden header's section
    // closes.
    void SetShowAllSections(bool on);
    // After the language changed: every control text that is a text of before becomes the same text
    // number of the window's table, the controls take the new language's font, then every section
    // refreshes the texts it builds itself. beforeFont: the UI font before the change.
    void ChangeTexts(const TextTable& before, const QFont& beforeFont);

    // The number drawn over the mouse picture for button n (0 none).
    void SetHighlightedButton(int button);
    int HighlightedButton() const { return m_highlightedButton; }

    // Where the right column's header of id sits now; empty when it is hidden.
    std::optional<CRect> HeaderRect(SectionId id) const;

protected:
    void CreateControls(const CRect& client) override;
    void OnDraw(QPainter& dc, const CRect& client) override;
    bool PreTranslateKey(const KeyMessage& key) override;

private:
    struct SectionSlot {
        std::unique_ptr<Section> section;
        std::optional<SectionId> header;
        ModelGroups follows;
        ChangeHub::Subscription subscription;
    };

    void CreateOwnControls();
    void CreateHeaders();
    void MapOwnMessages();
    // Shows each section's layer exactly when its header is open, lays out the column and repaints.
    void ApplySections();
    void DrawPanels(QPainter& dc) const;
    void ShowSupportNotice();
    void Follow(SectionSlot& slot);

    AppState& m_state;
    WindowConfig m_config;
    WindowActions m_actions;
    std::vector<SectionSlot> m_sections;
    std::vector<CCheckButton*> m_headers; // kSections order
    SectionStates m_states;
    int m_highlightedButton = 0;
    bool m_liftOffCapable = false;
    AccessSequence m_access;
    SkinImage m_panel;
    ChangeHub* m_changes = nullptr;
};

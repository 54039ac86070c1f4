/*
 * Builds the main window's own controls and section headers, opens and closes the sections of the
 * right column, and passes refreshes on to the section objects. CreateControls makes the headers,
 * lets the sections make and map their controls, and ends in ApplySections. m_states holds which
 * sections are visible and open; toggles and setters change it, and ApplySections copies it to the
 * headers, layers and positions. Sections refresh together through RefreshAll or singly through a
 * hub subscription made by Follow. Clicks on the window's own buttons and links leave through the
 * callbacks in m_actions.
 */
#include "pages/main_window.h"

#include "app/app_state.h"
#include "app/button_highlight.h"
#include "settings/text_numbers.h"
#include "ui/check_button.h"
#include "ui/control_retext.h"
#include "ui/image_button.h"
#include "ui/link_button.h"
#include "ui/notice.h"
#include "ui/section.h"
#include "ui/static_controls.h"
#include "ui/ui_globals.h"
#include "ui/ui_metrics.h"

#include <QPainter>

namespace {

// Texts of the window's own controls.
constexpr int kTextApply = 6;
constexpr int kTextReset = 7;
constexpr int kTextProductPage = 290;
constexpr int kTextManual = 330;
constexpr int kTextCloseWindow = 76;
constexpr int kTextMinimiseWindow = 79;

// The left column ends where the mouse picture's area begins (design pixels).
constexpr int kLeftColumnEnd = 300;

// The panel picture stretched under the left column's titles and under each open section.
constexpr const char* kPanelPicture = "skins\\Frame_Lighting_Setting.bmp";
// Each entry is x, y, width, height in design pixels, so the first panel spans x 36 to 266 and y
// 62 to 267.
constexpr QRect kLeftPanels[] = {
    {36, 62, 230, 205}, {36, 311, 230, 43}, {36, 423, 230, 82}, {36, 550, 230, 146}};

void LoadPair(CSkinnedButton* button, const QString& stem) {
    button->LoadImageFile(kSlotNormal, QStringLiteral("skins\\%1_nr.png").arg(stem));
    button->LoadImageFile(kSlotHover, QStringLiteral("skins\\%1_ov.png").arg(stem));
}

// Adds the width and height to the corner because QRect::right() and bottom() lie one pixel short
// of that edge: {36, 62, 230, 205} becomes 36, 62, 266, 267. The leading :: picks the global
// four-number function, which this overload would otherwise hide.
CRect ScaledRect(const QRect& design) {
    return ::ScaledRect(design.left(), design.top(), design.left() + design.width(),
                        design.top() + design.height());
}

// A language's texts by number, for putting the controls into another language.
QStringList TextsByNumber(const TextTable& texts) {
    // A text's index in the list is its number, so the lists of two languages line up entry by
    // entry in ChangeTexts.
    QStringList all;
    all.reserve(TextTable::kSize);
    for (int number = 0; number < TextTable::kSize; ++number)
        all.append(texts.Text(number));
    return all;
}

} // namespace

CKorvexDlg::CKorvexDlg(AppState& state, WindowConfig config, WindowActions actions)
    : CDlgBase(nullptr, false), m_state(state), m_config(std::move(config)), m_actions(std::move(actions)) {
    SetDesignSize(1127, 740);
    setWindowTitle(QStringLiteral("Korvex Mouse"));
    m_states = InitialSectionStates(false, m_config.showAllSections);
}

// Defaulted here rather than in the header, where Section is only declared: destroying the
// unique_ptr members needs the complete type.
CKorvexDlg::~CKorvexDlg() = default;

// Rebuilds the section states from scratch and does not lay out the column, so sections opened
// earlier are forgotten.
void CKorvexDlg::SetConfig(WindowConfig config) {
    m_config = std::move(config);
    m_states = InitialSectionStates(false, m_config.showAllSections);
}

// The slot starts with an empty subscription. Follow fills it at once if the hub is already known;
// otherwise FollowChanges does so later, so both orders of calls work.
void CKorvexDlg::AddSection(std::unique_ptr<Section> section, std::optional<SectionId> header,
                            ModelGroups follows) {
    m_sections.push_back({std::move(section), header, follows, {}});
    Follow(m_sections.back());
}

void CKorvexDlg::FollowChanges(ChangeHub& hub) {
    m_changes = &hub;
    for (SectionSlot& slot : m_sections)
        Follow(slot);
}

void CKorvexDlg::Follow(SectionSlot& slot) {
    if (!m_changes || slot.follows.Empty())
        return;
    // The callback captures the section's own pointer, not the slot: m_sections may move its slots
    // when it grows, but the section object stays where it is.
    slot.subscription =
        m_changes->Subscribe(slot.follows, [this, section = slot.section.get()](const ModelChange& change) {
            // Set before Refresh, so that code reading this global during the refresh finds the
            // current profile.
            g_profileTabIndex = m_state.settings.config.CurrentProfile();
            section->Refresh();
            if (change.reset)
                section->ClearTransientState();
            InvalidateAll();
        });
}

void CKorvexDlg::CreateControls(const CRect&) {
    // Tab reads the left column, the middle, then the right column's headers and sections.
    SetFocusColumns({Scaled(kLeftColumnEnd), Scaled(kHeaderX)});
    CreateOwnControls();
    CreateHeaders();
    for (SectionSlot& slot : m_sections)
        slot.section->CreateControls(*this);
    // Messages are mapped only after the window and all sections have created their controls.
    MapOwnMessages();
    for (SectionSlot& slot : m_sections)
        slot.section->MapMessages(*this);
    m_panel.Load(QString::fromLatin1(kPanelPicture));
    ApplySections();
}

void CKorvexDlg::CreateOwnControls() {
    const TextTable& texts = m_state.texts;
    Create<CStaticImage>(0, 3400, ::ScaledRect(480, 30, 648, 73), QString())
        ->LoadImageFile(kSlotNormal, QStringLiteral("skins\\Logo pic.png"));

    auto* close = Create<CImageButton>(0, kCloseId, ::ScaledRect(1092, 12, 1107, 27), QString());
    LoadPair(close, QStringLiteral("exit"));
    // The button has a picture and no text, so its accessible name has to be set separately.
    close->SetAccessibleName(texts.Text(kTextCloseWindow));
    auto* minimise = Create<CImageButton>(0, kMinimiseId, ::ScaledRect(1072, 12, 1087, 27), QString());
    LoadPair(minimise, QStringLiteral("min"));
    minimise->SetAccessibleName(texts.Text(kTextMinimiseWindow));

    // The apply button is part of the window but never shown: every change is written by itself.
    auto* apply = Create<CImageButton>(0, kApplyId, ::ScaledRect(913, 611, 982, 631), texts.Text(kTextApply));
    LoadPair(apply, QStringLiteral("button2"));
    apply->SetVisible(false);

    auto* reset =
        Create<CImageButton>(0, kFactoryResetId, ::ScaledRect(1040, 700, 1109, 720), texts.Text(kTextReset));
    LoadPair(reset, QStringLiteral("button2"));

    auto* version = Create<CStaticText>(0, kVersionId, ::ScaledRect(150, 702, 360, 720), QString(), kTextGrey,
                                        DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    version->SetDisplayText(m_config.versionText);

    Create<CLinkButton>(0, kProductLinkId, ::ScaledRect(463, 660, 663, 678), texts.Text(kTextProductPage));
    Create<CLinkButton>(0, kManualLinkId, ::ScaledRect(148, 721, 198, 739), texts.Text(kTextManual),
                        DT_CENTER, QString(), true, false);
}

// All headers are created at the same top position; ApplySections moves them to their places. The
// section's id doubles as the control id, which MapOwnMessages uses to map the clicks.
void CKorvexDlg::CreateHeaders() {
    for (const SectionInfo& info : kSections) {
        auto* header = Create<CCheckButton>(
            0, unsigned(info.id),
            ::ScaledRect(kHeaderX, kHeaderTop, kHeaderX + kHeaderWidth, kHeaderTop + kHeaderHeight),
            m_state.texts.Text(info.textNumber), DT_LEFT);
        header->LoadImageFile(kSlotNormal, QStringLiteral("skins\\header_nr.png"));
        header->LoadImageFile(kSlotHover, QStringLiteral("skins\\header_ov.png"));
        header->LoadImageFile(kSlotPressed, QStringLiteral("skins\\header_dn.png"));
        header->SetCheckedTextWhite();
        header->SetTextMargins(Scaled(12));
        header->SetRole(ControlRole::Header);
        // The order must stay that of kSections, since the headers are looked up with
        // m_headers[IndexOf(id)].
        m_headers.push_back(header);
    }
}

// Handlers look up their action when the click arrives, so actions replaced through SetActions
// take effect without mapping again. The test before each call matters because calling an empty
// std::function throws.
void CKorvexDlg::MapOwnMessages() {
    MapClick(kCloseId, [this] {
        if (m_actions.quit)
            m_actions.quit();
    });
    for (unsigned id : {kMinimiseId, kMinimiseAltId}) {
        MapClick(id, [this] {
            if (m_actions.hide)
                m_actions.hide();
        });
    }
    MapMessage(kRestoreMessage, [this](uintptr_t, intptr_t) -> intptr_t {
        if (m_actions.restore)
            m_actions.restore();
        return 0;
    });
    MapClick(kFactoryResetId, [this] {
        if (m_actions.factoryReset)
            m_actions.factoryReset();
    });
    MapClick(kApplyId, [this] {
        if (m_actions.apply)
            m_actions.apply();
    });
    // Applies first, then hides; each action is tested on its own, so an unset one does not stop
    // the other.
    MapClick(kApplyAndHideMessage, [this] {
        if (m_actions.apply)
            m_actions.apply();
        if (m_actions.hide)
            m_actions.hide();
    });
    MapClick(kProductLinkId, [this] {
        if (m_actions.openUrl)
            m_actions.openUrl(m_config.productPageUrl);
    });
    MapClick(kManualLinkId, [this] {
        if (m_actions.openUrl)
            m_actions.openUrl(m_config.manualUrl);
    });
    for (const SectionInfo& info : kSections) {
        MapClick(unsigned(info.id), [this, id = info.id] { ToggleSection(id); });
    }
}

void CKorvexDlg::ToggleSection(SectionId id) {
    // The header's click already toggled its checked flag; the states follow it.
    const CCheckButton* header = m_headers[size_t(IndexOf(id))];
    m_states.SetOpen(id, header->IsChecked());
    // The rule gets the id just toggled and returns a full set of states. ApplySections then
    // writes it back to the headers, so a header the rule has closed also loses its check.
    m_states = ApplyRoomRule(m_states, id);
    ApplySections();
    RefreshAll();
}

// The headers must exist already, as the index is not checked. The flag is flipped first because
// ToggleSection reads it and does not flip it.
void CKorvexDlg::ClickHeader(SectionId id) {
    CCheckButton* header = m_headers[size_t(IndexOf(id))];
    header->SetChecked(!header->IsChecked());
    ToggleSection(id);
}

void CKorvexDlg::SetLiftOffCapable(bool capable) {
    m_liftOffCapable = capable;
    if (m_states.IsVisible(SectionId::LiftOff) == capable)
        return;
    SetHeaderVisible(m_states, SectionId::LiftOff, capable);
    ApplySections();
}

void CKorvexDlg::SetShowAllSections(bool on) {
    if (m_config.showAllSections == on)
        return;
    m_config.showAllSections = on;
    // The lift-off header keeps following the sensor.
    for (const SectionInfo& info : kSections)
        if (!info.shownByDefault)
            SetHeaderVisible(m_states, info.id, on);
    ApplySections();
}

// The window's table must already hold the new language, with before holding the old one.
// RefreshAll comes after the replacement so that sections can rebuild their composed texts.
void CKorvexDlg::ChangeTexts(const TextTable& before, const QFont& beforeFont) {
    RetextControls(*this, TextsByNumber(before), TextsByNumber(m_state.texts), beforeFont);
    RefreshAll();
    InvalidateAll();
}

// Before the controls exist this does nothing; the states are kept and applied at the end of
// CreateControls.
void CKorvexDlg::ApplySections() {
    if (!ControlsCreated())
        return;
    for (const SectionInfo& info : kSections) {
        CCheckButton* header = m_headers[size_t(IndexOf(info.id))];
        header->SetChecked(m_states.IsOpen(info.id));
        header->SetVisible(m_states.IsVisible(info.id));
        header->SetShown(true);
        const bool open = m_states.IsOpen(info.id);
        // Opening and closing changes only the shown flag of a section's controls, leaving their
        // visible flag as it was set.
        for (const auto& control : Layer(info.layer))
            control->SetShown(open);
    }
    for (const HeaderPlace& place : LayOutHeaders(m_states)) {
        CCheckButton* header = m_headers[size_t(IndexOf(place.id))];
        const CRect rect = ::ScaledRect(kHeaderX, place.y, kHeaderX + kHeaderWidth, place.y + kHeaderHeight);
        header->SetRect(rect.left, rect.top, rect.right, rect.bottom);
        // A section is placed at its header's top, not below it, and in unscaled design pixels,
        // unlike the header's rectangle. Slots without a header never match, so the left column's
        // areas stay put.
        for (SectionSlot& slot : m_sections)
            if (slot.header == place.id)
                slot.section->Place(kHeaderX, place.y);
    }
    InvalidateAll();
}

// Also empty before the headers are created. The rectangle is in scaled pixels.
std::optional<CRect> CKorvexDlg::HeaderRect(SectionId id) const {
    const CCheckButton* header = m_headers.empty() ? nullptr : m_headers[size_t(IndexOf(id))];
    if (!header || !header->IsDrawn())
        return std::nullopt;
    return header->GetRect();
}

void CKorvexDlg::RefreshAll() {
    g_profileTabIndex = m_state.settings.config.CurrentProfile();
    for (SectionSlot& slot : m_sections)
        slot.section->Refresh();
    InvalidateAll();
}

void CKorvexDlg::ClearTransientState() {
    for (SectionSlot& slot : m_sections)
        slot.section->ClearTransientState();
}

void CKorvexDlg::SetHighlightedButton(int button) {
    if (button == m_highlightedButton)
        return;
    m_highlightedButton = button;
    // Only the mouse picture's area is repainted, so the number has to lie within it or remains of
    // the old one could stay on screen.
    InvalidateRect(
        ::ScaledRect(kMousePictureLeft, kMousePictureTop, kMousePictureRight, kMousePictureBottom));
}

// Later steps paint over earlier ones: frame, panels, controls, then the highlighted number. If
// its picture fails to load, the rest is still drawn.
void CKorvexDlg::OnDraw(QPainter& dc, const CRect& client) {
    DrawSubDialogFrame(dc, client, ResourceImageName(364));
    DrawPanels(dc);
    DrawControls(dc, client);
    if (const std::optional<QPoint> point = HighlightPoint(m_highlightedButton)) {
        SkinImage number;
        if (number.Load(HighlightPicture(m_highlightedButton))) {
            const int x = Scaled(point->x());
            const int y = Scaled(point->y());
            number.Draw(dc, {x, y, x + Scaled(number.Width()), y + Scaled(number.Height())});
        }
    }
}

void CKorvexDlg::DrawPanels(QPainter& dc) const {
    if (m_panel.IsNull())
        return;
    for (const QRect& panel : kLeftPanels)
        m_panel.Draw(dc, ScaledRect(panel));
    // Uses the same layout function as ApplySections, so the panels line up with the headers. Each
    // panel starts at the header's lower edge and has the height listed for its section.
    for (const HeaderPlace& place : LayOutHeaders(m_states)) {
        if (!m_states.IsOpen(place.id))
            continue;
        const int top = place.y + kHeaderHeight;
        m_panel.Draw(dc, ScaledRect(QRect(kHeaderX, top, kHeaderWidth, SectionInfoOf(place.id).height)));
    }
}

// Returning true consumes the key. The base class goes first, so a key it handles never reaches
// the access sequence. Releases are ignored and auto-repeats are not fed, so a held key counts
// once.
bool CKorvexDlg::PreTranslateKey(const KeyMessage& key) {
    if (CDlgBase::PreTranslateKey(key))
        return true;
    if (!key.down)
        return false;
    if (!key.autoRepeat && m_access.Feed(key.key)) {
        ShowSupportNotice();
        return true;
    }
    // Neither Enter nor Escape closes the main window.
    return key.key == Qt::Key_Return || key.key == Qt::Key_Enter || key.key == Qt::Key_Escape;
}

// The support text is read when the notice opens, so a text given later through SetSupportText is
// the one shown.
void CKorvexDlg::ShowSupportNotice() {
    ShowNotice(this, {m_state.texts.Text(kTextSupportTitle), m_state.texts.Text(kTextOk)},
               m_config.supportText);
}

/*
 * Translates Qt key events into Windows virtual-key codes and, between Start and Stop, diverts a
 * dialog's keys to a callback. An event filter on the application sees events before their
 * receivers; those of other types or other windows pass on untouched, the rest are consumed. The
 * code comes from the evdev scan code where the platform supplies one and from the Qt key
 * otherwise. One flag keeps the filter and the keyboard grab paired.
 */
#include "macros/gui/key_capture.h"

#include "platform/key_codes.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <iterator>

namespace {

// Offset of X11 key codes (and so of the native scan codes on xcb and Wayland) above evdev codes.
constexpr quint32 kEvdevOffset = 8;

// Neither table may hold a vk of 0, since Lookup uses 0 for a key that is not listed.
struct QtKey {
    int key;
    std::uint8_t vk;
};

// Qt keys of events without scan codes. Modifiers give the left-hand key: a Qt key does not say which
// side was pressed.
constexpr QtKey kQtKeys[] = {
    {Qt::Key_Escape, 0x1B},       {Qt::Key_Tab, 0x09},         {Qt::Key_Backtab, 0x09},
    {Qt::Key_Backspace, 0x08},    {Qt::Key_Return, 0x0D},      {Qt::Key_Enter, 0x0D},
    {Qt::Key_Insert, 0x2D},       {Qt::Key_Delete, 0x2E},      {Qt::Key_Pause, 0x13},
    {Qt::Key_Print, 0x2C},        {Qt::Key_Home, 0x24},        {Qt::Key_End, 0x23},
    {Qt::Key_Left, 0x25},         {Qt::Key_Up, 0x26},          {Qt::Key_Right, 0x27},
    {Qt::Key_Down, 0x28},         {Qt::Key_PageUp, 0x21},      {Qt::Key_PageDown, 0x22},
    {Qt::Key_Shift, 0xA0},        {Qt::Key_Control, 0xA2},     {Qt::Key_Meta, 0x5B},
    {Qt::Key_Alt, 0xA4},          {Qt::Key_AltGr, 0xA5},       {Qt::Key_CapsLock, 0x14},
    {Qt::Key_NumLock, 0x90},      {Qt::Key_ScrollLock, 0x91},  {Qt::Key_Menu, 0x5D},
    {Qt::Key_Space, 0x20},        {Qt::Key_Comma, 0xBC},       {Qt::Key_Minus, 0xBD},
    {Qt::Key_Period, 0xBE},       {Qt::Key_Slash, 0xBF},       {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_Equal, 0xBB},        {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_Backslash, 0xDC},
    {Qt::Key_BracketRight, 0xDD}, {Qt::Key_QuoteLeft, 0xC0},   {Qt::Key_Apostrophe, 0xDE},
};

// Keypad keys of events without scan codes (the event carries Qt::KeypadModifier).
constexpr QtKey kQtKeypadKeys[] = {
    {Qt::Key_0, 0x60},     {Qt::Key_1, 0x61},      {Qt::Key_2, 0x62},        {Qt::Key_3, 0x63},
    {Qt::Key_4, 0x64},     {Qt::Key_5, 0x65},      {Qt::Key_6, 0x66},        {Qt::Key_7, 0x67},
    {Qt::Key_8, 0x68},     {Qt::Key_9, 0x69},      {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B},
    {Qt::Key_Minus, 0x6D}, {Qt::Key_Period, 0x6E}, {Qt::Key_Slash, 0x6F},    {Qt::Key_Enter, 0x0E},
};

// A linear search in which the first matching row wins.
std::uint8_t Lookup(const QtKey* begin, const QtKey* end, int key) {
    const auto* found = std::find_if(begin, end, [key](const QtKey& entry) { return entry.key == key; });
    return found != end ? found->vk : 0;
}

// The keypad table has to come first because keypad digits share their Qt keys with the main row:
// Qt::Key_1 gives 0x61 with the keypad modifier and 0x31 without it.
std::uint8_t VirtualKeyFromQtKey(const QKeyEvent& event) {
    const int key = event.key();
    if (event.modifiers().testFlag(Qt::KeypadModifier)) {
        const std::uint8_t vk = Lookup(std::begin(kQtKeypadKeys), std::end(kQtKeypadKeys), key);
        // Keypad keys without a row, such as Home with Num Lock off, go on to the general tables
        // and get 0x24 there.
        if (vk != 0) {
            return vk;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return static_cast<std::uint8_t>('A' + (key - Qt::Key_A));
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return static_cast<std::uint8_t>('0' + (key - Qt::Key_0));
    }
    // F1 to F24 are consecutive in both numberings, so F5 becomes 0x70 + 4 = 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return static_cast<std::uint8_t>(0x70 + (key - Qt::Key_F1));
    }
    return Lookup(std::begin(kQtKeys), std::end(kQtKeys), key);
}

} // namespace

// The prefix test also covers platform names such as wayland-egl.
bool PlatformGivesEvdevScanCodes() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

std::uint8_t VirtualKeyOf(const QKeyEvent& event, bool evdevScanCodes) {
    // Scan code 38 becomes evdev code 30, the A key. Codes up to 8, including the 0 of synthetic
    // events, use the Qt key instead, as the unsigned subtraction would give 0 or wrap. Once the
    // scan code is used, an unknown key is not retried by its Qt key.
    if (evdevScanCodes && event.nativeScanCode() > kEvdevOffset) {
        return VirtualKeyFromEvdev(static_cast<int>(event.nativeScanCode() - kEvdevOffset));
    }
    return VirtualKeyFromQtKey(event);
}

std::uint8_t VirtualKeyOf(const QKeyEvent& event) {
    return VirtualKeyOf(event, PlatformGivesEvdevScanCodes());
}

std::uint32_t RecordTimeStamp(const QKeyEvent& event, bool release) {
    const auto milliseconds = static_cast<std::uint32_t>(event.timestamp() & 0x7FFFFFFFu);
    return release ? milliseconds | 0x80000000u : milliseconds;
}

KeyCapture::KeyCapture(QWidget& dialog, Callback callback)
    : m_dialog(&dialog), m_callback(std::move(callback)) {}

// Qt forgets the filter of a destroyed object by itself, but the keyboard grab would remain
// without this call.
KeyCapture::~KeyCapture() {
    Stop();
}

void KeyCapture::Start() {
    // A repeated Start does nothing, so a single Stop always undoes it.
    if (m_capturing || !m_dialog) {
        return;
    }
    m_capturing = true;
    // Watches the events of the whole program so that keys are taken before the dialog's own key
    // handling (default buttons, Escape, focus moves by Tab) and before shortcuts.
    QCoreApplication::instance()->installEventFilter(this);
    m_dialog->window()->grabKeyboard();
}

void KeyCapture::Stop() {
    if (!m_capturing) {
        return;
    }
    m_capturing = false;
    QCoreApplication::instance()->removeEventFilter(this);
    // The dialog may have been destroyed first, which clears the QPointer; the filter is removed
    // in either case.
    if (m_dialog) {
        m_dialog->window()->releaseKeyboard();
    }
}

// Qt hands a key to the native QWindow before it reaches a widget, so both kinds of receiver must
// be recognised. Child widgets count through their top-level window.
bool KeyCapture::Concerns(QObject* watched) const {
    if (!m_dialog || watched == nullptr) {
        return false;
    }
    QWidget* top = m_dialog->window();
    if (auto* widget = qobject_cast<QWidget*>(watched)) {
        return widget->window() == top;
    }
    if (auto* window = qobject_cast<QWindow*>(watched)) {
        return window == top->windowHandle();
    }
    return false;
}

bool KeyCapture::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) {
        return false;
    }
    if (!Concerns(watched)) {
        return false;
    }
    if (type == QEvent::ShortcutOverride) {
        // Keeps every key away from shortcuts: the key press that follows comes here.
        event->accept();
        // The callback is not run here, so one keystroke is not reported twice.
        return true;
    }
    const auto& keyEvent = static_cast<const QKeyEvent&>(*event);
    const bool release = type == QEvent::KeyRelease;
    // A key without a virtual-key code is handed on as 0; the callback has to deal with it.
    const Key key{VirtualKeyOf(keyEvent), RecordTimeStamp(keyEvent, release), release,
                  keyEvent.isAutoRepeat()};
    event->accept();
    if (m_callback) {
        m_callback(key);
    }
    // Consumed even without a callback. Stopping the event at the first receiver also keeps it
    // from coming back through the filter for a child widget.
    return true;
}

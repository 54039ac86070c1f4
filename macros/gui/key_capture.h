#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

class QKeyEvent;
class QWidget;

// The Windows virtual-key code of the physical key of a key event, 0 when it has none. On xcb and
// Wayland the native scan code is the evdev code + 8, so the code does not depend on the layout;
// elsewhere (offscreen, synthetic events without scan codes) it is taken from the Qt key.
std::uint8_t VirtualKeyOf(const QKeyEvent& event);
// The same with the kind of native scan code given: evdevScanCodes says the native scan code is the
// evdev code + 8 (xcb, Wayland).
std::uint8_t VirtualKeyOf(const QKeyEvent& event, bool evdevScanCodes);
// Whether the running platform's native scan codes are evdev codes + 8.
bool PlatformGivesEvdevScanCodes();

// The time stamp a recorded key event carries: the event's milliseconds in bits 0..30, bit 31 set for
// a release.
std::uint32_t RecordTimeStamp(const QKeyEvent& event, bool release);

// Captures keys for a dialog: while started, the dialog's window holds the keyboard and every key
// pressed or released there (Escape, Enter, Tab, Space, arrows, function and keypad keys included) is
// handed to the callback instead of working the dialog. Auto-repeated events are handed on too, marked
// as such. Stops by itself when destroyed.
class KeyCapture : public QObject {
public:
    struct Key {
        std::uint8_t virtualKey;
        std::uint32_t timeStamp; // RecordTimeStamp
        bool release;
        bool autoRepeat;
    };
    using Callback = std::function<void(const Key&)>;

    KeyCapture(QWidget& dialog, Callback callback);
    ~KeyCapture() override;

    void Start();
    void Stop();
    bool IsCapturing() const { return m_capturing; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Concerns(QObject* watched) const;

    QPointer<QWidget> m_dialog;
    Callback m_callback;
    bool m_capturing = false;
};

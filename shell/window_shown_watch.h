#pragma once

#include <QObject>

#include <functional>
#include <optional>

class QWidget;

// Tells each time a window comes on screen (shown and not minimised) or leaves it, so that what only
// a visible window needs runs only then.
class WindowShownWatch final : public QObject {
public:
    WindowShownWatch(QWidget& window, std::function<void(bool shown)> onChange);

    bool Shown() const { return m_shown.value_or(false); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Check();

    QWidget& m_window;
    std::function<void(bool)> m_onChange;
    std::optional<bool> m_shown;
};

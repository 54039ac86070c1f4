#pragma once

#include "ui/dlg_base.h"
#include "ui/ui_metrics.h"

#include <QPainter>

#include <functional>
#include <vector>

// A notification as a dialog received it.
struct Received {
    unsigned message;
    uintptr_t wParam;
    intptr_t lParam;
    bool operator==(const Received&) const = default;
};

// A small dialog for the tests: controls are added by a callback, every mapped message is recorded.
class TestDialog : public CDlgBase {
public:
    explicit TestDialog(std::function<void(TestDialog&)> build = {}, QWidget* owner = nullptr)
        : CDlgBase(owner), m_build(std::move(build)) {
        SetDesignSize(400, 300);
    }

    // Records every notification of the given message numbers.
    void Record(std::initializer_list<unsigned> messages) {
        for (unsigned message : messages) {
            MapMessage(message, [this, message](uintptr_t w, intptr_t l) {
                received.push_back({message, w, l});
                return 0;
            });
        }
    }
    std::vector<intptr_t> EventsOf(unsigned message) const {
        std::vector<intptr_t> events;
        for (const Received& r : received) {
            if (r.message == message)
                events.push_back(r.lParam);
        }
        return events;
    }

    // The mouse as the window would deliver it.
    void Move(int x, int y) { HandleMouseMove(0, QPoint(x, y)); }
    void Press(int x, int y) { HandleLButtonDown(MK_LBUTTON, QPoint(x, y)); }
    void Release(int x, int y) { HandleLButtonUp(0, QPoint(x, y)); }
    void Click(int x, int y) {
        Move(x, y);
        Press(x, y);
        Release(x, y);
    }

    std::vector<Received> received;
    int createCount = 0;
    int dragCount = 0;

protected:
    void CreateControls(const CRect&) override {
        ++createCount;
        if (m_build)
            m_build(*this);
    }
    void OnDraw(QPainter& dc, const CRect& client) override {
        dc.fillRect(client.ToQRect(), Qt::black);
        DrawControls(dc, client);
    }
    void StartWindowDrag(QPoint) override { ++dragCount; }

private:
    std::function<void(TestDialog&)> m_build;
};

// Sets the UI scale for one test and restores 1 afterwards.
class ScaleGuard {
public:
    explicit ScaleGuard(float scale) { SetUiScale(scale); }
    ~ScaleGuard() { SetUiScale(1.0f); }
};

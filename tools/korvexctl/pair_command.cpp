// korvexctl pair: the receiver looks for the mouse, as the window's pairing dialog does.
#include "device/transport/device_link.h"
#include "firmware/pair_request.h"
#include "firmware/pairing_flow.h"
#include "tool_commands.h"
#include "tool_run.h"

#include <QJsonObject>

#include <optional>

namespace {

// A timer the tool fires itself: the command waits out the interval on the session's clock (virtual
// time in the tests), then runs it.
class WaitedTimer final : public Timer {
public:
    // Only stores the request; no time passes until WaitAndFire is called. Starting again replaces
    // the interval and the callback of the earlier start.
    void Start(std::chrono::milliseconds interval, Repeat repeat, std::function<void()> onFire) override {
        m_interval = interval;
        m_repeat = repeat;
        m_onFire = std::move(onFire);
        m_active = true;
    }
    void Stop() override { m_active = false; }
    bool IsActive() const override { return m_active; }

    // Waits with wait, then fires; false when the timer is not running.
    template <class Wait> bool WaitAndFire(Wait wait) {
        if (!m_active)
            return false;
        wait(m_interval);
        // Cleared before the callback runs, so that a callback which starts the timer again leaves
        // it running. A repeating timer stays active until Stop is called.
        if (m_repeat == Repeat::Once)
            m_active = false;
        // A copy is called because the callback may itself call Start, which would replace
        // m_onFire while it is being executed.
        auto call = m_onFire;
        call();
        return true;
    }

private:
    bool m_active = false;
    std::chrono::milliseconds m_interval{0};
    Repeat m_repeat = Repeat::Once;
    std::function<void()> m_onFire;
};

// The total shown to the user. It does not limit the loop in RunPair, which ends when the flow
// lets the timer stop.
constexpr int kWaitSeconds = PairingFlow::kMaxWaitTicks + 1;

} // namespace

int RunPair(ToolRun& run, const QStringList& args) {
    if (!args.isEmpty())
        return run.Usage(QStringLiteral("pair takes no arguments"));
    DeviceSession* session = run.Session(false);
    if (!session)
        return kExitFailed;
    const DeviceSession::Reach reach = session->Reachability();
    if (reach == DeviceSession::Reach::NotConnected || reach == DeviceSession::Reach::NoPermission)
        return run.Fail(session->ReachMessage(), ReachExitCode(session->Reachability()));
    // A mouse may be reachable over another connection, but pairing needs the receiver's own
    // channel.
    if (!session->Link().Channel(ConnectionKind::Receiver))
        return run.Fail(QStringLiteral("no receiver is connected: plug in the mouse's USB receiver to pair"),
                        kExitNoMouse);

    QTextStream& err = run.Err();
    const bool terminal = run.Terminal();
    WaitedTimer timer;
    // Stays unset until the request's callback has run, which tells a request without a result
    // from one that was refused.
    std::optional<FeatureSetResult> sent;
    // The timer and sent are declared before the flow because its callbacks refer to them. The
    // last callback uses flow itself, so it may be called only after the constructor has finished.
    PairingFlow flow({timer,
                      [session] {
                          // The receiver's reports of the link arrive through the readers.
                          session->DrainReports();
                          return session->Linked();
                      },
                      [session, &sent] {
                          RequestPairing(session->Io(),
                                         [&sent](const FeatureSetResult& result) { sent = result; });
                      },
                      [&](int) {
                          if (!terminal || flow.CurrentState() != PairingFlow::State::Waiting)
                              return;
                          // The carriage return rewrites the same terminal line on every tick. As
                          // no line end follows, the text needs the flush to appear, and the line
                          // is closed after the loop.
                          err << "\rpairing: waiting for the mouse " << flow.SecondsWaited() << "/"
                              << kWaitSeconds << " s";
                          err.flush();
                      }});
    if (!terminal)
        err << "pairing: switch the mouse on near the receiver; waiting up to " << kWaitSeconds << " s\n";
    flow.PressPair();
    // Read straight after the button press, so the result must have arrived by the time PressPair
    // returns; an unset one counts as not sent.
    if (!sent || !sent->Sent())
        return run.Fail(sent ? PairRequestProblem(*sent) : QStringLiteral("the pairing request was not sent"),
                        kExitRefused);
    // This loop drives the whole flow: each pass waits one interval on the link, then fires the
    // tick in which the flow checks for the mouse. It ends once a tick leaves the timer inactive.
    while (timer.WaitAndFire(
        [session](std::chrono::milliseconds interval) { session->Link().Wait(interval); })) {
    }
    if (terminal) {
        err << '\n';
        err.flush();
    }
    // The loop ends in the same way on success and on timeout, so the flow's state has to tell
    // them apart.
    if (flow.CurrentState() != PairingFlow::State::Paired)
        return run.Fail(
            QStringLiteral("pairing failed: no mouse answered within %1 s; switch the mouse on near the "
                           "receiver and try again")
                .arg(kWaitSeconds),
            kExitNoMouse);
    return run.Reply(QStringLiteral("paired\n"), QJsonObject{{"paired", true}});
}

#include "app/write_progress.h"

#include "timing/timer.h"

WriteProgress::WriteProgress(Timer& timer, Display display) : m_timer(timer), m_display(std::move(display)) {}

void WriteProgress::Follow(int textNumber, uint64_t batch) {
    // A batch that already ended (the I/O ran inline) needs no display.
    if (batch == 0 || batch <= m_lastDone)
        return;
    m_batch = batch;
    m_textNumber = textNumber;
    m_percent = 0;
    if (m_open) {
        // Closing after the previous batch is called off: this one goes on in the same display.
        m_timer.Stop();
        m_display.show(m_percent);
        return;
    }
    m_timer.StartOnce(kShowDelay, [this] { OpenDisplay(); });
}

void WriteProgress::OpenDisplay() {
    if (m_batch == 0)
        return;
    m_open = true;
    m_display.open(m_textNumber);
    m_display.show(m_percent);
}

void WriteProgress::OnTransaction(const TransactionOutcome& outcome) {
    if (outcome.batch != m_batch || outcome.batchSize <= 0)
        return;
    m_percent = outcome.position * 100 / outcome.batchSize;
    if (m_open)
        m_display.show(m_percent);
}

void WriteProgress::OnBatchDone(const BatchSummary& summary) {
    if (summary.batch > m_lastDone)
        m_lastDone = summary.batch;
    if (summary.batch != m_batch)
        return;
    m_batch = 0;
    if (!m_open) {
        m_timer.Stop();
        return;
    }
    m_display.show(100);
    m_timer.StartOnce(kCloseDelay, [this] {
        m_open = false;
        m_display.close();
    });
}

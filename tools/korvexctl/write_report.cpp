/*
 * Counts each finished transaction and sorts it into acknowledged, unsent or dropped, adding one
 * text line for each of the last two. OnTransaction also redraws the bar in place for batches of
 * kLongBatch or more when a stream was given. OnBatchDone then ends the bar's line, so later
 * output starts on a fresh one.
 */
#include "write_report.h"

#include "command_names.h"

namespace {

constexpr int kBarWidth = 30;

} // namespace

void WriteReport::OnTransaction(const TransactionOutcome& outcome) {
    ++m_sent;
    if (outcome.result.acknowledged) {
        ++m_acknowledged;
    } else if (!outcome.result.channel) {
        ++m_unsent;
        m_dropped << QStringLiteral("%1 not sent: no connection").arg(CommandName(outcome.command));
    } else {
        QString name = CommandName(outcome.command);
        const int count = outcome.indexCount & 0x0F;
        // The low nibble of indexCount is the packet count and the high nibble the zero-based
        // index, so 0x27 reads as packet 3/7.
        if (count > 1)
            name += QStringLiteral(" packet %1/%2").arg((outcome.indexCount >> 4) + 1).arg(count);
        const auto& error = outcome.result.error;
        const QString cause = error ? QString::fromStdString(error->Text())
                                    : QStringLiteral("the mouse did not acknowledge it");
        m_dropped
            << QStringLiteral("%1 dropped after %2 tries: %3").arg(name).arg(outcome.result.tries).arg(cause);
    }
    if (m_progress && outcome.batchSize >= kLongBatch)
        DrawBar(outcome.position, outcome.batchSize);
}

void WriteReport::OnBatchDone(const BatchSummary&) {
    if (m_progress && m_barShown) {
        *m_progress << '\n';
        m_progress->flush();
        m_barShown = false;
    }
}

void WriteReport::DrawBar(int done, int total) {
    // Multiplying before dividing keeps the fraction: 3 of 7 gives 3 * 30 / 7 = 12 cells.
    const int filled = total > 0 ? done * kBarWidth / total : kBarWidth;
    *m_progress << '\r' << "writing [" << QString(filled, u'#') << QString(kBarWidth - filled, u' ') << "] "
                << done << '/' << total;
    m_progress->flush();
    m_barShown = true;
}

#pragma once

#include "device/transport/transaction_listener.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <vector>

// Collects the outcome of every transaction the tool sends and draws a progress bar for long
// batches on a terminal. The bar follows the real outcomes: one step per finished transaction.
class WriteReport final : public TransactionListener {
public:
    // Batches of at least this many transactions (a macro transfer, a whole profile) show the bar.
    static constexpr int kLongBatch = 4;

    // progress: the stream the bar is drawn on, or nullptr for none (not a terminal).
    explicit WriteReport(QTextStream* progress) : m_progress(progress) {}

    void OnTransaction(const TransactionOutcome& outcome) override;
    void OnBatchDone(const BatchSummary& summary) override;

    int Sent() const { return m_sent; }
    int Acknowledged() const { return m_acknowledged; }
    // "CMD_SET_POLLING_RATE dropped after 4 tries: ioctl (GFEATURE): Connection timed out", one per
    // dropped transaction, in wire order, with the error of its last try or "the mouse did not
    // acknowledge it"; a packet of a multi-packet command is named with its number
    // ("CMD_MACRO_DATA packet 3/7").
    const QStringList& Dropped() const { return m_dropped; }
    // Transactions that found no open channel at all.
    int Unsent() const { return m_unsent; }

private:
    void DrawBar(int done, int total);

    QTextStream* m_progress;
    int m_sent = 0;
    int m_acknowledged = 0;
    int m_unsent = 0;
    QStringList m_dropped;
    bool m_barShown = false;
};

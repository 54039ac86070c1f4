/*
 * Keeps what it is handed in two separate lists, so order holds within each list but not between
 * transactions and batches.
 */
#pragma once

#include "device/transport/transaction_listener.h"

#include <vector>

// Records what the I/O thread reports.
class RecordingListener : public TransactionListener {
public:
    void OnTransaction(const TransactionOutcome& outcome) override { outcomes.push_back(outcome); }
    void OnBatchDone(const BatchSummary& summary) override { batches.push_back(summary); }

    std::vector<TransactionOutcome> outcomes;
    std::vector<BatchSummary> batches;
};

#pragma once

#include "device/discovery/connection_kind.h"
#include "device/transport/hid_error.h"

#include <cstdint>
#include <optional>

// What one SendCommand transaction came to.
struct TransactionResult {
    int tries = 0;                         // 1..4; 0: dropped without a try (mouse gone, or shutdown)
    bool acknowledged = false;             // false: dropped after the last try
    std::optional<ConnectionKind> channel; // where the last try was set; none when no channel was open
    // Why the last try failed when a call failed: its set, or else its get. None when the calls
    // went through (the mouse answered without acknowledging) or nothing was tried.
    std::optional<HidError> error;
};

// A transaction's result with the packet it carried and its place in the batch it belonged to.
struct TransactionOutcome {
    uint64_t batch = 0; // id returned by DeviceIoThread::Submit
    int position = 0;   // 1-based number of the transaction within its batch
    int batchSize = 0;  // transactions in the batch
    uint8_t command = 0;
    uint8_t indexCount = 0;
    TransactionResult result;
};

struct BatchSummary {
    uint64_t batch = 0;
    int transactions = 0;
    int acknowledged = 0;
};

// Told of every transaction's outcome, on the owner thread, in wire order. For logs, the command-line
// tool, progress displays and tests; the window itself does not react to failed transactions.
class TransactionListener {
public:
    virtual ~TransactionListener() = default;
    virtual void OnTransaction(const TransactionOutcome& outcome) = 0;
    virtual void OnBatchDone(const BatchSummary& summary) = 0;
};

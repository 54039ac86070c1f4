#pragma once

#include "device/transport/device_link.h"

#include <QString>

#include <functional>

class DeviceIoThread;
class TextTable;

// Asks the receiver to enter pairing mode: the 8-byte pairing report, on the receiver's channel only,
// behind the batches already queued. No reply is read. onDone hears whether it went out.
void RequestPairing(DeviceIoThread& io, std::function<void(const FeatureSetResult&)> onDone = {});

// Why a pairing request did not go out, in English for the terminal; empty when it was sent.
QString PairRequestProblem(const FeatureSetResult& result);
// The same in the window's language.
QString PairRequestProblem(const FeatureSetResult& result, const TextTable& texts);

inline constexpr int kTextNoReceiver = 392;
inline constexpr int kTextPairRequestFailed = 393;

/*
 * Sends the pairing report to the receiver through the device I/O thread and puts the outcome into
 * words for the user. The result given to onDone is what PairRequestProblem expects; an empty
 * string means no problem.
 */
#include "firmware/pair_request.h"

#include "device/commands/commands.h"
#include "device/transport/device_io_thread.h"
#include "settings/text_table.h"

void RequestPairing(DeviceIoThread& io, std::function<void(const FeatureSetResult&)> onDone) {
    const auto report = BuildPairReport();
    io.SubmitFeatureSet(ConnectionKind::Receiver, std::vector<uint8_t>(report.begin(), report.end()),
                        [onDone = std::move(onDone)](const FeatureSetResult& result) {
                            // An empty onDone is allowed: the request is sent all the same.
                            if (onDone)
                                onDone(result);
                        });
}

QString PairRequestProblem(const FeatureSetResult& result) {
    // Tested first, so a missing receiver is named even when an error is set as well.
    if (!result.channelOpen)
        return QStringLiteral("No receiver is connected, so the pairing request was not sent.");
    if (result.error)
        return QStringLiteral("The pairing request could not be sent to the receiver (%1).")
            .arg(QString::fromStdString(result.error->Text()));
    return {};
}

QString PairRequestProblem(const FeatureSetResult& result, const TextTable& texts) {
    if (!result.channelOpen)
        return texts.Text(kTextNoReceiver);
    if (result.error)
        return texts.Text(kTextPairRequestFailed).arg(QString::fromStdString(result.error->Text()));
    return {};
}

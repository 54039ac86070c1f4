#pragma once

#include <QString>

#include <functional>

class CDlgBase;
class DeviceIoThread;
class TextTable;

// The pairing dialog asks the window to send the pairing request to the receiver: maps the dialog's
// request message on the window, sends the request on io and tells the user, in the window's language,
// when it did not go out.
void MapPairRequest(CDlgBase& window, DeviceIoThread& io, const TextTable& texts,
                    std::function<void(const QString&)> tell);

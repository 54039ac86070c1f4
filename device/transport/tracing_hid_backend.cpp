/*
 * Passes each call to the inner backend and reports what came of it to the sink as text. Enumerate
 * records the product id of each path, Open turns that into a connection name stored under the new
 * handle, and later calls look the name up by handle, so a path opened before it was enumerated is
 * traced as "unknown". One mutex guards both maps and the sink. It is not held during inner calls,
 * so a read that blocks in one thread does not hold up the others.
 */
#include "device/transport/tracing_hid_backend.h"

#include "device/discovery/connection_kind.h"

#include <cstdio>

namespace {

// Two digits per byte, high half first: the bytes 0x06 0xA1 give "06a1".
std::string HexBytes(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

// The connection's trace name ("wired"), or the product id for an interface of another product.
std::string NameOfProduct(uint16_t productId) {
    if (const auto kind = KindOfProductId(productId))
        return std::string(InfoOf(*kind).name);
    char text[16];
    std::snprintf(text, sizeof text, "pid-%04x", productId);
    return text;
}

} // namespace

TracingHidBackend::TracingHidBackend(HidBackend& inner, const Clock& clock, Sink sink)
    : m_inner(inner), m_clock(clock), m_start(clock.Now()), m_sink(std::move(sink)) {}

// Splits whole milliseconds since construction: 12007 gives 12 and 7, padded to "@12.007 ".
std::string TracingHidBackend::Stamp(std::chrono::milliseconds at) const {
    const long long ms = (at - m_start).count();
    char text[32];
    std::snprintf(text, sizeof text, "@%lld.%03lld ", ms / 1000, ms % 1000);
    return text;
}

// Takes the lock itself, and std::mutex is not recursive: a caller must not hold it, and the sink
// must not call back into the tracer.
void TracingHidBackend::Write(const std::string& line) {
    std::lock_guard lock(m_mutex);
    if (m_sink)
        m_sink(line);
}

std::string TracingHidBackend::ConnectionOf(HidHandle handle) {
    std::lock_guard lock(m_mutex);
    const auto it = m_handles.find(handle.value);
    return it == m_handles.end() ? std::string("unknown") : it->second.connection;
}

std::string TracingHidBackend::ConnectionOfPath(const std::string& path) {
    std::lock_guard lock(m_mutex);
    const auto it = m_productIds.find(path);
    return it == m_productIds.end() ? std::string("unknown") : NameOfProduct(it->second);
}

void TracingHidBackend::Note(std::string_view text) {
    Write(Stamp(m_clock.Now()) + std::string(text));
}

// Waits for a sink call in progress; once this returns the sink is not called again.
void TracingHidBackend::Stop() {
    std::lock_guard lock(m_mutex);
    m_sink = {};
}

std::vector<HidInterfaceInfo> TracingHidBackend::Enumerate() {
    std::vector<HidInterfaceInfo> list = m_inner.Enumerate();
    std::lock_guard lock(m_mutex);
    for (const HidInterfaceInfo& info : list)
        m_productIds[info.path] = info.productId;
    return list;
}

HidHandle TracingHidBackend::Open(const std::string& path) {
    const HidHandle handle = m_inner.Open(path);
    const std::string connection = ConnectionOfPath(path);
    if (handle) {
        // The lock must end with this block, since Write takes it again.
        std::lock_guard lock(m_mutex);
        m_handles[handle.value] = {connection, path};
    }
    Write(Stamp(m_clock.Now()) + "open " + connection + ' ' + path + (handle ? "" : " failed"));
    return handle;
}

void TracingHidBackend::Close(HidHandle handle) {
    m_inner.Close(handle);
    std::string line = Stamp(m_clock.Now()) + "close ";
    std::lock_guard lock(m_mutex);
    const auto it = m_handles.find(handle.value);
    line += it == m_handles.end() ? std::string("unknown") : it->second.connection + ' ' + it->second.path;
    if (m_sink)
        m_sink(line);
}

HidResult TracingHidBackend::SetFeature(HidHandle handle, std::span<const uint8_t> report) {
    // Taken before the call, so the stamp tells when the set began, not when it returned.
    const std::chrono::milliseconds at = m_clock.Now();
    const HidResult result = m_inner.SetFeature(handle, report);
    // Looked up before the lock below, which ConnectionOf also takes.
    const std::string connection = ConnectionOf(handle);
    std::string line = connection + ' ' + HexBytes(report);
    if (const auto& error = result.Error())
        line += " failed: " + error->Text();
    std::lock_guard lock(m_mutex);
    if (m_sink) {
        // The two lines stay together.
        m_sink(Stamp(at) + "set > " + connection);
        m_sink(line);
    }
    return result;
}

HidResult TracingHidBackend::GetFeature(HidHandle handle, std::span<uint8_t> report) {
    // Kept because the call may overwrite the buffer; a failure line shows only this byte.
    const uint8_t id = report.empty() ? 0 : report[0];
    const HidResult result = m_inner.GetFeature(handle, report);
    std::string line = Stamp(m_clock.Now()) + "get < " + ConnectionOf(handle) + ' ';
    if (const auto& error = result.Error())
        line += HexBytes(std::span(&id, 1)) + " failed: " + error->Text();
    else
        line += HexBytes(report);
    Write(line);
    return result;
}

HidReadResult TracingHidBackend::ReadInput(HidHandle handle, std::span<uint8_t> buffer,
                                           std::chrono::milliseconds timeout) {
    const HidReadResult result = m_inner.ReadInput(handle, buffer, timeout);
    // Timeouts leave no line, or an idle polling reader would flood the trace.
    if (result.status == HidReadStatus::Timeout)
        return result;
    std::string line = Stamp(m_clock.Now()) + "input < " + ConnectionOf(handle) + ' ';
    if (result.status == HidReadStatus::Report)
        line += HexBytes(buffer.first(std::min(result.length, buffer.size())));
    else
        line += "ended";
    Write(line);
    return result;
}

void TracingHidBackend::SetHotplugListener(std::function<void(const HidHotplugEvent&)> listener) {
    // Wrapping an empty listener would hand the inner backend a non-empty function that throws
    // when an event calls it.
    if (!listener) {
        m_inner.SetHotplugListener({});
        return;
    }
    m_inner.SetHotplugListener([this, listener = std::move(listener)](const HidHotplugEvent& event) {
        const bool arrived = event.kind == HidHotplugEvent::Kind::Arrived;
        // Written before the listener runs, so whatever it does in response is traced after the
        // event.
        Write(Stamp(m_clock.Now()) + (arrived ? "arrived " : "removed ") + event.path);
        listener(event);
    });
}

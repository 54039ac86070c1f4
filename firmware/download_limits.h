#pragma once

#include <chrono>
#include <cstdint>

// The limits of the update check's downloads. The timeouts are parameters of the downloads (tests use
// short ones); these are the program's figures.
struct DownloadTimeouts {
    // The whole version check, from the request to the last byte of the version file.
    std::chrono::milliseconds checkDeadline{30000};
    // Every download (version file, checksum file, installer) stops after this long without a byte.
    std::chrono::milliseconds stall{20000};
};

// The largest installer accepted; a server's Content-Length lowers it for that download.
inline constexpr int64_t kMaxInstallerBytes = int64_t(512) * 1024 * 1024;
// The most a download holds in memory between the network and its file.
inline constexpr int64_t kDownloadReadBufferBytes = 256 * 1024;
// Redirects followed before a download is given up.
inline constexpr int kMaxDownloadRedirects = 10;

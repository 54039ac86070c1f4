#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// Where the update check looks, and what it accepts from there.

// The server files below the update base address.
inline constexpr const char* kVersionFileName = "VersionInfo.txt";
// The downloaded version file and installer, below the data folder's update folder.
inline constexpr const char* kLocalVersionFile = "VersionInfo.ini";
inline constexpr const char* kLocalInstallerStem = "update";

class TextTable;

// The window's texts for the addresses EndpointProblem is asked about, and for its answers.
inline constexpr int kTextWebPageAddress = 380;
inline constexpr int kTextDownloadAddress = 381;
inline constexpr int kTextRedirectedAddress = 382;
inline constexpr int kTextUpdateServerAddress = 383;
inline constexpr int kTextNoAddress = 376;
inline constexpr int kTextInvalidAddress = 377;
inline constexpr int kTextNotHttps = 378;
inline constexpr int kTextNoEndingSlash = 379;

// Why address may not be used for the update check, in the window's language; empty when it may.
// Only https is accepted; plain http only to this machine (loopback), which the tests use. what
// names the setting in the message.
QString EndpointProblem(const QUrl& address, const QString& what, const TextTable& texts);

// The base address as configured: it must end with a slash, because file names are appended to it.
// Empty (and problem set) when it is missing or not acceptable.
std::optional<QUrl> UpdateBase(const QString& configured, const TextTable& texts, QString& problem);

// "installer_V" + version + suffix, the installer the server offers for version. Empty when the
// suffix would leave the base folder or is not a plain file name ending ("/", "\", "?" or "#").
QString InstallerName(const QString& version, const QString& suffix);

// base + name, as text (the base ends with a slash).
QUrl FileBelow(const QUrl& base, const QString& name);

// The checksum file beside an installer: "<name>.sha256".
QString ChecksumFileName(const QString& installerName);

// The SHA-256 a checksum file announces: its first word as 64 hexadecimal digits (the format of
// sha256sum, "<digest>  <name>", or the digest alone). Empty when the file holds none.
std::optional<QByteArray> AnnouncedSha256(const QByteArray& file);

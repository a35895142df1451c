// Defaults of the file settings of an HTTP server: the web root, the TLS
// certificate and key files and the usage database. The suffixes are appended
// to the configured server folder, so the defaults always lie inside it.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"

#include <string_view>

inline constexpr std::string_view DefaultLogFileName = "logfile.txt";
// Also where the gather-mirror plug-in finds the site files it serves.
inline constexpr std::string_view WebRootFolderSuffix = "/wwwroot";
inline constexpr std::string_view DefaultCertificateFileSuffix = "/certfile.pem";
inline constexpr std::string_view DefaultPrivateKeyFileSuffix = "/private.key";
inline constexpr std::string_view DefaultUsageDatabaseName = "Usage.db";
// The empty default of a text setting.
inline constexpr std::string_view EmptyText = "";

// The suffixes joined to the server folder; an empty folder raises
// EmptyFileLocationError.
FileLocation WebRootFolder(const FileLocation& serverFolder);
FileLocation DefaultCertificateFile(const FileLocation& serverFolder);
FileLocation DefaultPrivateKeyFile(const FileLocation& serverFolder);

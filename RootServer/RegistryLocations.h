// Where the server's settings live in the registry hive, and the installation
// defaults of the upload forwarder. Key paths use "\" between keys; the
// relay-style prefix ends with "_" so that "{app}_{mod}_{var}" completes it.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"

#include <string_view>

// Root of the settings of scope 0, in the current user's hive.
inline constexpr std::string_view ProductRegistryRoot = "Software\\Orvane\\";
// Root of the settings of scope 1, in the machine hive.
inline constexpr std::string_view ProductRegistryRoot32 = "Software\\Wow6432Node\\Orvane\\";
// Prefix of the key of one relay-style setting (scopes 2 and 3).
inline constexpr std::string_view RelaySettingsRegistryPrefix =
    "Software\\Wow6432Node\\Orvane\\HestralClient\\Settings\\Client\\_";
// Key of the report-posting settings.
inline constexpr std::string_view PostResultsRegistryKey = "Software\\Wow6432Node\\Orvane\\Hestral Server\\PostResults";
// The family word under which the deployment-metrics upload reads its settings.
inline constexpr std::string_view ProductFamilyName = "Orvane";
// Module part of the upload forwarder's relay-style settings (BufferDirectory,
// ParentURL, ChunkSize, ThrottleKBPS, CleanupHours).
inline constexpr std::string_view UploadManagerName = "UploadManager";
// Default BufferDirectory of the upload forwarder, inside the server folder.
inline constexpr std::string_view DefaultUploadBufferSubfolder = "UploadManagerData/BufferDir";
FileLocation DefaultUploadBufferDir(const FileLocation& serverFolder);
// Default ParentURL of the upload forwarder: the path on the parent it posts to.
inline constexpr std::string_view DefaultUploadParentPath = "/cgi-bin/ovhestral/postfile.exe";

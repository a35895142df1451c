// The names under which the server's settings are read, and the installation
// defaults of the upload forwarder. Where a setting lives in the hive is
// MakeSettingLocation's to say.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"

#include <string_view>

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

// The body of a download request from a child relay (a versioned list of
// target lines) and the answer that reports each target's state (always
// version 0, one status line each, lines ended by LF).
#pragma once

#include "Shared/Portable/DownloadManager/DownloadRequestTarget.h"
#include "Shared/Store/Downloads/DownloadTargetText.h"

#include <vector>

class DataReader;
class DataReceiver;

// A line that is no target raises NotADownloadRequestTarget.
std::vector<DownloadRequestTarget> ParseDownloadRequestTargets(DataReader& reader);
// Start, the lines, End.
void WriteDownloadTargetStatusList(const std::vector<DownloadTargetStatus>& statuses, DataReceiver& receiver);

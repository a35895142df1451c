// The words that status documents use for the state of an action on the
// download mirror, for why a download failed and for the state of one
// download. Each writer puts the word as the text of the element the caller
// has opened; a value outside its table is refused.
#pragma once

#include "Shared/Portable/DownloadManager/DownloadRequestTarget.h"
#include "Shared/Portable/DownloadManager/DownloadStateStore.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <cstdint>
#include <string>

class XMLWriter;

enum class DownloadMirrorActionStatus : std::int32_t { Failed = 0, Ready = 1, InProgress = 2, Pending = 3 };

// A download state outside NEW to SUSPENDED.
class InvalidDownloadStateStatus : public DebuggableException {};

// "NEW", "REQUEST_SUBMITTED", ... "SUSPENDED"; InvalidDownloadStateStatus for
// any other value.
std::string DownloadStateStatusText(DownloadStateValue state);

// "Failed", "Ready", "InProgress", "Pending"; RequirementFailure otherwise.
void WriteDownloadMirrorActionStatus(XMLWriter& writer, DownloadMirrorActionStatus status);
// "DownloadWhitelistFailure", "RemovedFromCache", "Generic"; RequirementFailure
// otherwise.
void WriteDownloadError(XMLWriter& writer, DownloadError::Type error);
// The word of DownloadStateStatusText.
void WriteDownloadStateStatus(XMLWriter& writer, DownloadStateValue state);

#include "Shared/Store/Downloads/DownloadStatusWords.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/XML/XMLWriter.h"

std::string DownloadStateStatusText(DownloadStateValue state) {
  const auto value = static_cast<std::int32_t>(state);
  if (value < static_cast<std::int32_t>(DownloadStateValue::New) ||
      value > static_cast<std::int32_t>(DownloadStateValue::Suspended))
    throw InvalidDownloadStateStatus();
  return DownloadStateText(state);
}

void WriteDownloadMirrorActionStatus(XMLWriter& writer, DownloadMirrorActionStatus status) {
  switch (status) {
    case DownloadMirrorActionStatus::Failed: writer.WriteTextOrCDATA(UTF8Ref("Failed")); return;
    case DownloadMirrorActionStatus::Ready: writer.WriteTextOrCDATA(UTF8Ref("Ready")); return;
    case DownloadMirrorActionStatus::InProgress: writer.WriteTextOrCDATA(UTF8Ref("InProgress")); return;
    case DownloadMirrorActionStatus::Pending: writer.WriteTextOrCDATA(UTF8Ref("Pending")); return;
  }
  ThrowRequirementFailure(__FILE__, __LINE__, "false");
}

void WriteDownloadError(XMLWriter& writer, DownloadError::Type error) {
  switch (error) {
    case DownloadError::DownloadWhitelistFailure:
      writer.WriteTextOrCDATA(UTF8Ref("DownloadWhitelistFailure"));
      return;
    case DownloadError::RemovedFromCache: writer.WriteTextOrCDATA(UTF8Ref("RemovedFromCache")); return;
    case DownloadError::Generic: writer.WriteTextOrCDATA(UTF8Ref("Generic")); return;
  }
  ThrowRequirementFailure(__FILE__, __LINE__, "false");
}

void WriteDownloadStateStatus(XMLWriter& writer, DownloadStateValue state) {
  writer.WriteTextOrCDATA(UTF8Ref(DownloadStateStatusText(state)));
}

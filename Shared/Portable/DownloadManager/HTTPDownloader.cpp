#include "Shared/Portable/DownloadManager/HTTPDownloader.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Exceptions/CurrentExceptionMessage.h"
#include "Shared/Portable/Files/FileDataSink.h"
#include "Shared/Portable/Files/TemporaryFileWriter.h"
#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Net/HTTPResponseReceiver.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Platform/ThreadGroup.h"
#include "Shared/Portable/Zendrel/HTTP/HTTPRequester.h"
#include "Shared/Portable/Zendrel/HTTP/UnexpectedHTTPResponse.h"

#include <string>

namespace {

// Writes the body of a 200 answer into an open file; any other status raises
// UnexpectedHTTPResponse before a byte is written.
class FileResponseReceiver : public HTTP200ResponseReceiver {
public:
  explicit FileResponseReceiver(WindowsPlatform::FileWritingPath& file) { sink_.SetTarget(file, 0); }
  DataReceiver& StartBody() override { return sink_; }

private:
  FileDataSink sink_;
};

}  // namespace

bool IsDownloadableURL(UTF8Ref url) {
  const URLInfo info(url);
  if (!info.HasScheme() || !info.HasAuthority()) return false;
  const UTF8Ref scheme = info.GetScheme();
  return EqualsIgnoringCase(scheme, UTF8Ref("http")) || EqualsIgnoringCase(scheme, UTF8Ref("https"));
}

HTTPDownloader::HTTPDownloader(DownloadCompletionReceiver& completions, HTTPRequester& requester,
                               const HTTPRequestOptions& options)
    : completions_(completions), requester_(requester), options_(options) {}

void HTTPDownloader::Download(const DownloadRequestTarget& target, const FileLocation& file, ThreadGroup& threads,
                              Interruptor& interruptor) {
  threads.CreateThread([this, target, file, &interruptor] { Transfer(target, file, interruptor); });
}

void HTTPDownloader::Transfer(const DownloadRequestTarget& target, const FileLocation& file,
                              Interruptor& interruptor) {
  try {
    if (!target.url) {
      completions_.ReportFailed(target, {DownloadError::Generic, "The download has no URL."});
      return;
    }
    if (!IsDownloadableURL(UTF8Ref(*target.url))) {
      completions_.ReportFailed(target,
                                {DownloadError::Generic, "Only http and https URLs are downloaded: " + *target.url});
      return;
    }
    const FileLocation directory = file.GetParent();
    directory.CreateDirectories();
    TemporaryFileWriter writer(directory);
    HTTPRequestOptions options = options_;
    options.interruptor = &interruptor;
    FileResponseReceiver receiver(writer.Path());
    requester_.Get(UTF8Ref(*target.url), receiver, HTTPHeaderMap(), nullptr, 0, 1, options);
    writer.CommitTo(file);
  } catch (const StopRequest&) {
    completions_.ReportSuspended(target);
    return;
  } catch (...) {
    completions_.ReportFailed(target, {DownloadError::Generic, CurrentExceptionMessage()});
    return;
  }
  completions_.ReportSucceeded(target, {file});
}

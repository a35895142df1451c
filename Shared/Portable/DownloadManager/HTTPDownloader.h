// Downloads a target's URL over HTTP or HTTPS into its file, on a thread of
// the manager's group, and reports the outcome exactly once: succeeded with
// the file, suspended when the interruptor stopped it, failed otherwise. Only
// http and https URLs are fetched, and redirects lead only to them; the body
// is written under a temporary name and appears under the target's name only
// when complete.
#pragma once

#include "Shared/Portable/DownloadManager/DownloadServices.h"
#include "Shared/Portable/Zendrel/HTTP/HTTPRequestOptions.h"

class HTTPRequester;

class HTTPDownloader : public Downloader {
public:
  // The receiver and the requester must outlive every transfer; the options
  // are copied (their interruptor is replaced by the manager's).
  HTTPDownloader(DownloadCompletionReceiver& completions, HTTPRequester& requester,
                 const HTTPRequestOptions& options);

  void Download(const DownloadRequestTarget& target, const FileLocation& file, ThreadGroup& threads,
                Interruptor& interruptor) override;

private:
  void Transfer(const DownloadRequestTarget& target, const FileLocation& file, Interruptor& interruptor);

  DownloadCompletionReceiver& completions_;
  HTTPRequester& requester_;
  HTTPRequestOptions options_;
};

// Whether the URL's scheme is http or https (case ignored).
bool IsDownloadableURL(UTF8Ref url);

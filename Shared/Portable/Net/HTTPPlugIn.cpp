#include "Shared/Portable/Net/HTTPPlugIn.h"

#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Net/FormatIPAddress.h"
#include "Shared/Portable/Net/HTTPPlugInInterface.h"
#include "Shared/Portable/Net/HTTPRequestParameters.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Portable/Net/HTTPServerLogger.h"
#include "Shared/Portable/Net/MaskURLForLog.h"
#include "Shared/Portable/Net/Transfer/AsyncTransferSet.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Platform/ThreadGroup.h"
#include "Shared/Portable/Platform/ThreadName.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"

#include <mutex>

namespace {

constexpr std::uint32_t DefaultThreadLimit = 250;

AutoUString<UTF8> MaskedURL(const HTTPRequestParameters& request) { return MaskURLForLog(URLInfo(request.URL())); }

// Gives the thread slot back however the request thread ends.
class ThreadSlot {
public:
  explicit ThreadSlot(HTTPPlugIn& plugIn) noexcept : plugIn_(plugIn) {}
  ThreadSlot(const ThreadSlot&) = delete;
  ThreadSlot& operator=(const ThreadSlot&) = delete;
  ~ThreadSlot() { plugIn_.ReleaseThread(); }

private:
  HTTPPlugIn& plugIn_;
};

}  // namespace

HTTPPlugIn::HTTPPlugIn(UTF8Ref firstPathName, bool threaded)
    : threadLimit_(static_cast<std::int32_t>(
          ConfigurationNumber(ConfigurationScope::ClientSetting, "HTTPServer", "ThreadLimit", firstPathName,
                              DefaultThreadLimit)
              .Value())),
      threaded_(threaded) {
  pathNames_.emplace_back(firstPathName);
}

HTTPPlugIn::~HTTPPlugIn() = default;

void HTTPPlugIn::AddPath(UTF8Ref pathName) { pathNames_.emplace_back(pathName); }

bool HTTPPlugIn::TryReserveThread() {
  const std::lock_guard hold(lock_);
  if (runningCount_ >= threadLimit_) return false;
  ++runningCount_;
  return true;
}

void HTTPPlugIn::ReleaseThread() {
  const std::lock_guard hold(lock_);
  --runningCount_;
}

void HTTPPlugIn::Run(std::shared_ptr<HTTPRequestParameters> request, AsyncTransferSet& transfers,
                     const std::atomic<bool>& stopping, const HTTPServerConfiguration& configuration,
                     ThreadGroup& threads) {
  if (!threaded_) {
    RunRequest(std::move(request), stopping, configuration);
    return;
  }
  if (!TryReserveThread()) {
    transfers.SendHTTPResponseToClient(request, MakeTextResponse(503, UTF8Ref("Server too busy")));
    return;
  }
  try {
    // The function object gives its reference up as the thread starts, so the
    // request is free once the thread is done with it.
    threads.CreateThread([this, request, &transfers, &stopping, &configuration]() mutable {
      ThreadMain(std::move(request), transfers, stopping, configuration);
    });
  } catch (...) {
    ReleaseThread();
    transfers.SendHTTPResponseToClient(request, MakeHTMLErrorResponse(503));
    if (IsLogCategoryEnabled("critical"))
      LogLine("critical") << "Failed to create plugin thread for client "
                          << FormatIPAddress(request->ClientAddress()).Ref() << ": "
                          << DescribeCurrentException().Ref();
  }
}

void HTTPPlugIn::ThreadMain(std::shared_ptr<HTTPRequestParameters> request, AsyncTransferSet& transfers,
                            const std::atomic<bool>& stopping, const HTTPServerConfiguration& configuration) {
  {
    const ThreadSlot slot(*this);
    const URLInfo url(request->URL());
    if (url.HasPath()) SetCurrentThreadName(url.GetPath());
    RunRequest(std::move(request), stopping, configuration);
  }
  // The request is let go of by now: the loop finds it free when it wakes.
  transfers.NotifyLoop();
}

void HTTPPlugIn::RunRequest(std::shared_ptr<HTTPRequestParameters> request, const std::atomic<bool>& stopping,
                            const HTTPServerConfiguration& configuration) {
  try {
    auto perRequest = std::make_unique<HTTPPlugInInterface>(request, configuration, stopping);
    if (IsLogCategoryEnabled("debug"))
      LogLine("debug") << "Running plugin " << MaskedURL(*request).Ref() << " with client "
                       << FormatIPAddress(request->ClientAddress()).Ref();
    HandleRequest(std::move(perRequest));
  } catch (const HTTPPlugInAbortException&) {
    if (IsLogCategoryEnabled("debug"))
      LogLine("debug") << "HTTPPlugInAbortException in plugin " << pathNames_.front().Ref() << " with client "
                       << FormatIPAddress(request->ClientAddress()).Ref();
    request->Connection().Close();
  } catch (...) {
    if (IsLogCategoryEnabled("critical"))
      LogLine("critical") << "Uncaught exception in plugin " << pathNames_.front().Ref() << " with client "
                          << FormatIPAddress(request->ClientAddress()).Ref() << ": "
                          << DescribeCurrentException().Ref();
    request->Connection().Close();
  }
}

#include "Relay/ServerTasks/LoadingHTTPServer.h"

#include "Shared/Portable/Net/HTTPPlugIn.h"
#include "Shared/Portable/Net/HTTPPlugInInterface.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Portable/Net/HTTPServer.h"

#include <mutex>

namespace {

constexpr char PageStart[] =
    "<!DOCTYPE html><html><head><title>Server is starting</title></head><body><h1>Server is starting</h1><p>Status: ";
constexpr char PageEnd[] =
    "</p><p>If the server is unable to start after a few seconds, you may need to run the Quiller tool on the server. "
    "The log file might have more information.</p></body></html>";

// Answers every path: the registry's fallback.
class LoadingHTTPPlugIn : public HTTPPlugIn {
public:
  explicit LoadingHTTPPlugIn(LoadingHTTPServer& server) : HTTPPlugIn(UTF8Ref(""), true), server_(server) {}

  void HandleRequest(std::unique_ptr<HTTPPlugInInterface> request) override {
    AutoUString<UTF8> body{UTF8Ref(PageStart)};
    body.Append(server_.Status().Ref());
    body.Append(UTF8Ref(PageEnd));
    HTTPResponse response(503, body.Ref());
    response.AddHeader(UTF8Ref("Content-Type"), UTF8Ref("text/html; charset=UTF-8"));
    SendHTTPResponse(request->GetResponseReceiver(), response);
  }

private:
  LoadingHTTPServer& server_;
};

}  // namespace

LoadingHTTPServer::LoadingHTTPServer(const HTTPServerConfiguration& configuration,
                                     std::vector<ListeningSocket>& sockets) {
  registry_.SetLoadingPlugIn(std::make_unique<LoadingHTTPPlugIn>(*this));
  server_ = std::make_unique<HTTPServer>(configuration, registry_, stop_, &sockets);
  threads_.CreateThread([this] { Serve(); });
}

LoadingHTTPServer::~LoadingHTTPServer() {
  stop_.Set();
  threads_.JoinAll();
  server_.reset();
}

void LoadingHTTPServer::SetStatus(UTF8Ref text) {
  const std::lock_guard hold(statusLock_);
  status_.Assign(text);
}

AutoUString<UTF8> LoadingHTTPServer::Status() {
  const std::lock_guard hold(statusLock_);
  return status_;
}

void LoadingHTTPServer::Serve() { server_->Run(); }

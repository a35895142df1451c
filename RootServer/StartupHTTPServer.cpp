#include "RootServer/StartupHTTPServer.h"

StartupHTTPServer::StartupHTTPServer(const HTTPServerConfiguration& configuration,
                                     std::vector<ListeningSocket>& sockets)
    : configuration_(configuration), sockets_(sockets) {}

void StartupHTTPServer::SetStatus(UTF8Ref text) {
  status_.Assign(text);
  if (server_) server_->SetStatus(text);
}

void StartupHTTPServer::Show() {
  if (server_) return;
  server_ = std::make_unique<LoadingHTTPServer>(configuration_, sockets_);
  server_->SetStatus(status_.Ref());
}

void StartupHTTPServer::Stop() { server_.reset(); }

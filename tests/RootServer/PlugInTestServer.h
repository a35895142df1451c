// Runs an HTTP server on a loopback port with the plug-ins a test registers,
// so each test sends real requests through the server's dispatch.
#pragma once

#include "Shared/Portable/Net/HTTPPlugIn.h"
#include "Shared/Portable/Net/HTTPPlugInRegistry.h"
#include "Shared/Portable/Net/HTTPServer.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Platform/Event.h"
#include "tests/Shared/Portable/Net/TestHTTPClient.h"

#include <memory>
#include <string>
#include <thread>

class PlugInTestServer {
public:
  explicit PlugInTestServer(std::unique_ptr<HTTPPlugIn> plugIn) {
    registry_.Add(std::move(plugIn));
    configuration_.port = 0;
    configuration_.bindAddressList.Assign(UTF8Ref("127.0.0.1"));
    server_ = std::make_unique<HTTPServer>(configuration_, registry_, stop_);
    port_ = server_->Sockets().front().LocalPort();
    loop_ = std::thread([this] { server_->Run(); });
  }
  PlugInTestServer(const PlugInTestServer&) = delete;
  PlugInTestServer& operator=(const PlugInTestServer&) = delete;
  ~PlugInTestServer() {
    stop_.Set();
    loop_.join();
    server_.reset();
  }

  TestHTTPResponse Get(const std::string& target) const {
    return SendTestHTTPRequest(port_, "GET " + target + " HTTP/1.1\r\nHost: test\r\n\r\n");
  }

private:
  HTTPServerConfiguration configuration_{UTF8Ref("ORVRelay")};
  HTTPPlugInRegistry registry_;
  Event stop_;
  std::unique_ptr<HTTPServer> server_;
  std::thread loop_;
  std::uint16_t port_ = 0;
};

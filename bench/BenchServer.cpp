// The server the benchmark drives: our HTTP server on a loopback port, with
// one small plug-in at /hello (inline) and /threaded (on request threads) and
// the default handler serving files from a root directory, plain or over TLS. Prints "port N" once it listens
// and runs until SIGINT or SIGTERM.
//
//   BenchServer --root DIR [--port N] [--tls CERT.pem KEY.pem]

#include "Shared/Portable/Net/HTTPPlugIn.h"
#include "Shared/Portable/Net/HTTPPlugInInterface.h"
#include "Shared/Portable/Net/HTTPPlugInRegistry.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Portable/Net/HTTPServer.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

// Answers a fixed short text, on the server's own loop thread (/hello) or on
// a request thread of the server's group (/threaded).
class HelloPlugIn : public HTTPPlugIn {
public:
  HelloPlugIn(UTF8Ref pathName, bool threaded) : HTTPPlugIn(pathName, threaded) {}
  void HandleRequest(std::unique_ptr<HTTPPlugInInterface> request) override {
    SendHTTPResponse(request->GetResponseReceiver(), response_);
  }

private:
  const HTTPResponse response_ = MakeTextResponse200(UTF8Ref("Hello, world"));
};

[[noreturn]] void Usage() {
  std::fprintf(stderr, "usage: BenchServer --root DIR [--port N] [--tls CERT.pem KEY.pem]\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  std::string root;
  std::string certificate;
  std::string key;
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--root" && i + 1 < argc)
      root = argv[++i];
    else if (option == "--port" && i + 1 < argc)
      port = std::atoi(argv[++i]);
    else if (option == "--tls" && i + 2 < argc) {
      certificate = argv[++i];
      key = argv[++i];
    } else
      Usage();
  }
  if (root.empty()) Usage();

  // Every thread the server starts inherits the mask, so only sigwait below
  // sees the stop signals.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  try {
    InitializeOpenSSL(false);
    HTTPServerConfiguration configuration(UTF8Ref("HTTPServerBench"));
    configuration.port = port;
    configuration.bindAddressList.Assign(UTF8Ref("127.0.0.1"));
    configuration.serverRoot = FileLocation(UTF8Ref(root));
    if (!certificate.empty()) {
      configuration.useTLS = true;
      configuration.certificateFile = FileLocation(UTF8Ref(certificate));
      configuration.privateKeyFile = FileLocation(UTF8Ref(key));
    }
    HTTPPlugInRegistry registry;
    registry.Add(std::make_unique<HelloPlugIn>(UTF8Ref("hello"), false));
    registry.Add(std::make_unique<HelloPlugIn>(UTF8Ref("threaded"), true));
    Event stop;
    HTTPServer server(configuration, registry, stop);
    std::printf("port %u\n", static_cast<unsigned>(server.Sockets().front().LocalPort()));
    std::fflush(stdout);

    std::exception_ptr failure;
    std::thread loop([&] {
      try {
        server.Run();
      } catch (...) {
        failure = std::current_exception();
        kill(getpid(), SIGTERM);
      }
    });
    int signal = 0;
    sigwait(&stopSignals, &signal);
    stop.Set();
    loop.join();
    if (failure) std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "BenchServer: %s\n", error.what());
    return 1;
  } catch (...) {
    std::fprintf(stderr, "BenchServer: failed\n");
    return 1;
  }
  return 0;
}

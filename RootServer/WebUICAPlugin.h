// Publishes the certificate of the web interface's certificate authority at
// "api/webui-ca-certificate", as PEM text, to every request whatever its
// method or query. The text is made once, when the plug-in is built.
#pragma once

#include "Shared/Portable/Net/HTTPPlugIn.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

#include <string>

class WebUICAPlugin : public HTTPPlugIn {
public:
  // OpenSSLNotInitialized before the cryptographic library is started.
  explicit WebUICAPlugin(const X509* certificate);

  void HandleRequest(std::unique_ptr<HTTPPlugInInterface> request) override;

private:
  std::string pem_;
};

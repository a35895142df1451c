#include "RootServer/WebUICAPlugin.h"

#include "Shared/Portable/Net/HTTPPlugInInterface.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateTextForms.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

namespace {

std::string PEMOfStartedLibrary(const X509* certificate) {
  RequireOpenSSLInitialized();
  return CertificatePEMText(certificate);
}

}  // namespace

WebUICAPlugin::WebUICAPlugin(const X509* certificate)
    : HTTPPlugIn(UTF8Ref("api/webui-ca-certificate"), true), pem_(PEMOfStartedLibrary(certificate)) {}

void WebUICAPlugin::HandleRequest(std::unique_ptr<HTTPPlugInInterface> request) {
  SendHTTPResponse(request->GetResponseReceiver(), MakeTextResponse(200, UTF8Ref(pem_)));
}

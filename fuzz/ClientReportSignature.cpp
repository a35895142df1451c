// The client report signature check: a signed client message read as the
// server reads a report (the S/MIME structure and its PKCS#7 signature), then
// checked for the claimed computer, with and without a certificate row.
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"
#include "Shared/Portable/Zendrel/OpenSSL/SignedMessageMaker.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "Shared/Sites/ClientCertificates.h"
#include "Shared/Sites/ClientReportSignature.h"
#include "fuzz/FuzzSupport.h"

#include <exception>

namespace {

class NullLines : public LineReceiver {
public:
  void Start(std::uint64_t) override {}
  void ReceiveText(ConstData) override {}
  void EndLine(LineBreakOffsets) override {}
  void End(std::uint64_t) override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitializeOpenSSL(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PKCS7Verification verification;
  try {
    NullLines content;
    SignedMessageMaker reader;
    reader.SetTargets(content, verification);
    MessageMaker messages(reader);
    LineMaker lines(messages);
    DataReceiver::ReceiveAll(lines, FuzzBytes(data, size));
  } catch (const std::exception&) {
    return 0;
  }
  static const AutoX509Stack trusted;
  for (const char* level : {"8.0", "9.5"}) {
    try {
      CheckClientReportSignature(verification, 12, ComputerIDSet{12}, ComputerIDSet{}, trusted, UTF8Ref(level, level + 3));
    } catch (const std::exception&) {
    }
  }
  return 0;
}

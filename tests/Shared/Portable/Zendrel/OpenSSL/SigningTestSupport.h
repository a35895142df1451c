// Signing and verification fixtures over the tests' own PKI: the operator
// signs (its chain: site, registrar, root), a policy that accepts every
// signer whose chain reaches its trusted store, and a reader that runs a
// signed message through SignedMessageMaker.
#pragma once

#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"
#include "Shared/Portable/Zendrel/OpenSSL/SMIMESignedMessage.h"
#include "Shared/Portable/Zendrel/OpenSSL/SignedMessageMaker.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/TestPKIObjects.h"

#include <string>

namespace SigningTest {

// Accepts every signer whose chain builds against the trusted store.
class ChainOnlyPolicy : public PKCS7SignaturePolicy {
protected:
  void CheckSignature(const SignerChain& /*signer*/) override {}
};

// The operator's certificate and key, and the certificates between it and
// the root.
struct Signer {
  AutoX509 certificate = TestPKI::LoadCertificate("operator");
  AutoEVPKey key = TestPKI::LoadKey("operator");
  AutoX509 site = TestPKI::LoadCertificate("site");
  AutoX509 registrar = TestPKI::LoadCertificate("registrar");
  AutoX509 root = TestPKI::LoadCertificate("root");

  MessageSigner With(std::set<int> digests) const { return MessageSigner{certificate.get(), std::move(digests)}; }
  AutoX509Stack Intermediates() const {
    AutoX509Stack stack;
    stack.Push(site.get());
    stack.Push(registrar.get());
    return stack;
  }
};

inline const std::set<int> BothDigests{HashAlgorithms::SHA1, HashAlgorithms::SHA256};

// Reads the message into the verification; the content part's lines, joined
// by LF, come back.
inline std::string ReadSignedMessage(const std::string& message, PKCS7Verification& verification) {
  std::string content;
  StringReceiver contentBytes(content);
  LineFlattener contentLines(ConstData(std::string_view("\n")), contentBytes);
  SignedMessageMaker reader;
  reader.SetTargets(contentLines, verification);
  MessageMaker messageMaker(reader);
  LineMaker lines(messageMaker);
  lines.Start();
  lines.Receive(ConstData(message));
  lines.End();
  return content;
}

}  // namespace SigningTest

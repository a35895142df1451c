// Tests of SignedData texts: the test site's masthead, signing key and chain
// in a MastheadLoader, and lists of field digests signed as the server stores
// them, by the site's key or by another signer.
#pragma once

#include "Shared/Portable/Codecs/Base64Encoder.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/SignedMessageMaker.h"
#include "Shared/Server/SignedData/SignedFieldList.h"
#include "Shared/Sites/MastheadLoader.h"
#include "tests/Shared/Portable/Masthead/MastheadTestSupport.h"

#include <optional>
#include <string>

class SiteSignedFieldsFixture : public MastheadTest::SiteMastheadFixture {
protected:
  void SetUp() override {
    SiteMastheadFixture::SetUp();
    site_ = TestPKI::LoadCertificate("site");
    siteKey_ = TestPKI::LoadKey("site");
    AutoX509Stack chain;
    chain.Push(TestPKI::LoadCertificate("registrar").get());
    loader_.emplace(chain.Get(), site_.get(), siteKey_.get(), masthead_);
  }

  // The base64 text of the serialized digest list: what the signature covers.
  static std::string FieldListBase64(const SignedFieldMap& fields) {
    std::string bytes;
    StringReceiver receiver(bytes);
    receiver.Start();
    WriteSignedFieldList(receiver, fields);
    receiver.End();
    return Base64EncodeText(ConstData(bytes));
  }
  // The SignedData text of the digests, signed by the given certificate and
  // key (the site's by default), with the registrar and the site as further
  // certificates.
  std::string SignedFields(const SignedFieldMap& fields, X509* signer = nullptr, EVP_PKEY* key = nullptr) const {
    AutoX509Stack further;
    further.Push(TestPKI::LoadCertificate("registrar").get());
    further.Push(site_.get());
    return MakeSignedMessage(ConstData(FieldListBase64(fields)),
                             MessageSigner{signer != nullptr ? signer : site_.get(), {NID_sha256}},
                             key != nullptr ? key : siteKey_.get(), further.Get());
  }

  AutoX509 site_;
  AutoEVPKey siteKey_;
  std::optional<MastheadLoader> loader_;
};

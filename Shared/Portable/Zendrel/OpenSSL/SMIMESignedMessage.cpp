#include "Shared/Portable/Zendrel/OpenSSL/SMIMESignedMessage.h"

#include "Shared/Portable/Codecs/HexEncoder.h"
#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/Pipeline/DataTee.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/ASN1Values.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoBIO.h"
#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashSet.h"
#include "Shared/Portable/Zendrel/OpenSSL/MultipleSignatures.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"
#include "Shared/Portable/Zendrel/OpenSSL/PipelineBIO.h"
#include "Shared/Portable/Zendrel/OpenSSL/RandomNumbers.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// Types only: nothing here links against the library.
#include <openssl/objects.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace {

constexpr std::string_view CRLF = "\r\n";

// One signer info in the making: its attributes, and the digests of its base
// attributes under every algorithm of the message.
struct Entry {
  X509* certificate = nullptr;
  int nid = 0;
  AutoX509AttributeStack attributes;
  std::map<int, OpenSSLHashValue> attributeDigests;
};

std::string RandomBoundary() {
  std::string boundary = "----" + HexEncodeBytes(ConstData(RandomBytes(16).data(), 16));
  std::transform(boundary.begin(), boundary.end(), boundary.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return boundary;
}

std::string Micalg(const std::set<int>& digests) {
  std::string micalg;
  for (const int nid : {HashAlgorithms::SHA1, HashAlgorithms::SHA256}) {
    if (digests.count(nid) == 0) continue;
    if (!micalg.empty()) micalg += ',';
    micalg += Crypto::OBJ_nid2sn(nid);
  }
  return micalg;
}

void Send(DataReceiver& output, std::string_view text) { output.Receive(ConstData(text)); }

}  // namespace

SigningCertificateWithoutPublicKey::SigningCertificateWithoutPublicKey()
    : ExceptionPL("Could not find public keys in signing certificate.") {}

std::string CanonicalizeText(ConstData text, DataReceiver& digestSink) {
  std::string canonical;
  canonical.reserve(text.Length() + text.Length() / 16);
  StringReceiver result(canonical);
  DataTee2 both(result, digestSink);
  LineFlattener flattener(ConstData(CRLF), both);
  LineMaker lines(flattener);
  lines.Start();
  lines.Receive(text);
  lines.End();
  return canonical;
}

AutoPKCS7 MakeDetachedSignature(const std::vector<MessageSigner>& signers, EVP_PKEY* key, const HashSet& contentDigests,
                                const X509Stack* furtherCertificates, std::optional<ConstData> intendedSite,
                                bool leaveOutCertificates) {
  std::set<int> all;
  for (const MessageSigner& signer : signers) all.insert(signer.digests.begin(), signer.digests.end());
  if (all.count(HashAlgorithms::MD5) != 0) throw MD5SignatureRefused();
  for (const MessageSigner& signer : signers) {
    const AutoEVPKey publicKey(Crypto::X509_get_pubkey(signer.certificate));
    if (!publicKey) throw SigningCertificateWithoutPublicKey();
  }

  AutoPKCS7 signature = NewPKCS7();
  SetPKCS7Type(signature.get(), NID_pkcs7_signed);
  NewPKCS7Content(signature.get(), NID_pkcs7_data);
  SetPKCS7Detached(signature.get(), true);

  std::vector<Entry> entries;
  for (const MessageSigner& signer : signers) {
    for (const int nid : signer.digests) {
      OpenSSLHashReceiver* content = contentDigests.Find(nid);
      if (content == nullptr) throw NewDigestBIOFailed();
      Entry entry;
      entry.certificate = signer.certificate;
      entry.nid = nid;
      entry.attributes = MakeSignedAttributes(content->Value(), NID_pkcs7_data, ASN1TimeNow());
      if (intendedSite) PushX509Attribute(entry.attributes.get(), MakeIntendedSiteAttribute(*intendedSite));
      HashSet attributeDigests;
      DigestSignedAttributes(entry.attributes.get(), attributeDigests, all);
      for (const int each : all) entry.attributeDigests.emplace(each, attributeDigests.Find(each)->Value());
      entries.push_back(std::move(entry));
    }
  }

  const int keyNID = Crypto::EVP_PKEY_get_base_id(key);
  for (Entry& entry : entries) {
    for (const Entry& sibling : entries) {
      if (&sibling == &entry) continue;
      const auto digest = sibling.attributeDigests.find(entry.nid);
      if (digest == sibling.attributeDigests.end()) continue;
      const AutoPKCS7MultipleSignatures value = MakeMultipleSignatures(digest->second, sibling.nid, keyNID);
      PushX509Attribute(entry.attributes.get(), MakeMultipleSignaturesAttribute(*value));
    }
    AddPKCS7Signer(signature.get(), MakeSignerInfoWithSignedAttributes(entry.attributes.get(), entry.certificate, key,
                                                                       DigestByNID(entry.nid)));
  }

  if (!leaveOutCertificates) {
    AutoX509Stack certificates;
    for (const MessageSigner& signer : signers) certificates.PushUnique(signer.certificate);
    AddPKCS7Certificates(signature.get(), certificates.Get());
    AddPKCS7Certificates(signature.get(), furtherCertificates);
  }
  return signature;
}

void WriteSMIMESignedMessage(DataReceiver& output, ConstData canonicalContent, PKCS7* signature,
                             const std::set<int>& digests) {
  const std::string boundary = RandomBoundary();
  output.Start();
  Send(output, "MIME-Version: 1.0\r\n");
  Send(output, "Content-Type: multipart/signed; protocol=\"application/x-pkcs7-signature\"; micalg=\"");
  Send(output, Micalg(digests));
  Send(output, "\"; boundary=\"");
  Send(output, boundary);
  Send(output, "\"\r\n\r\nThis is an S/MIME signed message\r\n\r\n--");
  Send(output, boundary);
  Send(output, CRLF);
  output.Receive(canonicalContent);
  Send(output, "\r\n--");
  Send(output, boundary);
  Send(output, CRLF);
  Send(output, "Content-Type: application/x-pkcs7-signature; name=\"smime.p7s\"\r\n");
  Send(output, "Content-Transfer-Encoding: base64\r\n");
  Send(output, "Content-Disposition: attachment; filename=\"smime.p7s\"\r\n\r\n");
  {
    // Lines of 64 characters, each ended by LF alone.
    AutoBIOChain base64 = PushBIO(NewBIO(Crypto::BIO_f_base64()), NewDataWriterBIO(output));
    WritePKCS7(base64.get(), signature);
    FlushBIO(base64.get());
  }
  Send(output, "\r\n--");
  Send(output, boundary);
  Send(output, "--\r\n");
  output.End();
}

std::string MakeSignedMessage(ConstData text, const std::vector<MessageSigner>& signers, EVP_PKEY* key,
                              const X509Stack* furtherCertificates, std::optional<ConstData> intendedSite,
                              bool leaveOutCertificates) {
  RequireOpenSSLInitialized();
  std::set<int> all;
  for (const MessageSigner& signer : signers) all.insert(signer.digests.begin(), signer.digests.end());
  HashSet digests;
  digests.SetAlgorithms(all);
  const std::string canonical = CanonicalizeText(text, digests);
  const AutoPKCS7 signature =
      MakeDetachedSignature(signers, key, digests, furtherCertificates, intendedSite, leaveOutCertificates);
  std::string message;
  StringReceiver output(message);
  WriteSMIMESignedMessage(output, ConstData(canonical), signature.get(), all);
  return message;
}

std::string MakeSignedMessage(ConstData text, const MessageSigner& signer, EVP_PKEY* key,
                              const X509Stack* furtherCertificates, std::optional<ConstData> intendedSite,
                              bool leaveOutCertificates) {
  return MakeSignedMessage(text, std::vector<MessageSigner>{signer}, key, furtherCertificates, intendedSite,
                           leaveOutCertificates);
}

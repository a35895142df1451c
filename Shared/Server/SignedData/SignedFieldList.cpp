#include "Shared/Server/SignedData/SignedFieldList.h"

#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Codecs/Base64Decoder.h"
#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"
#include "Shared/Portable/Zendrel/OpenSSL/SignedMessageMaker.h"
#include "Shared/Server/SignedData/SecureDataAuthorizationPolicy.h"

#include <string_view>
#include <vector>

namespace {

// The content of the signed message, its lines joined with CR LF. The
// signatures are verified against it; judging the signers is the caller's.
std::string ExtractSignedMessageContent(UTF8Ref text, PKCS7Verification& verification) {
  std::string content;
  StringReceiver sink(content);
  LineFlattener flattener(ConstData(std::string_view("\r\n")), sink);
  SignedMessageMaker reader;
  reader.SetTargets(flattener, verification);
  MessageMaker message(reader);
  LineMaker lines(message);
  lines.Start();
  lines.Receive(ConstData(text.View()));
  lines.End();
  return content;
}

}  // namespace

void WriteSignedFieldList(DataWriter& writer, const SignedFieldMap& fields) {
  WriteUint32(writer, static_cast<std::uint32_t>(fields.size()));
  for (const auto& [number, digest] : fields) {
    WriteUint32(writer, number);
    WriteSizedString(writer, digest);
  }
}

void ReadSignedFieldList(DataReader& reader, SignedFieldMap& fields) {
  fields.clear();
  std::uint32_t count = 0;
  ReadUint32(reader, count);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t number = 0;
    ReadUint32(reader, number);
    const AutoUString<UTF8> digest = ReadSizedTextAs<AutoUString<UTF8>>(reader);
    fields.insert_or_assign(number, std::string(digest.View()));
  }
}

SignedFieldMap ParseSignedFieldList(const MastheadLoader& loader, bool verify, UTF8Ref signedData) {
  SignedFieldMap fields;
  if (!verify && signedData.View().empty()) return fields;
  PKCS7Verification verification;
  if (verify) AddLoaderCertificates(verification, loader);
  const std::string content = ExtractSignedMessageContent(signedData, verification);
  if (verify) {
    ApplySecureDataPolicy(verification, loader);
    verification.Check();
  }
  const std::vector<std::uint8_t> list = Base64DecodeBytes(UTF8Ref(content));
  ConstDataReader reader(ConstData(list.data(), list.size()));
  ReadSignedFieldList(reader, fields);
  return fields;
}

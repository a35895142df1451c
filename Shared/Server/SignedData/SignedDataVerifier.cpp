#include "Shared/Server/SignedData/SignedDataVerifier.h"

#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashReceiver.h"

namespace {

template <class Write>
std::string Serialize(Write&& write) {
  std::string bytes;
  StringReceiver receiver(bytes);
  receiver.Start();
  write(receiver);
  receiver.End();
  return bytes;
}

std::string SHA256HexText(const std::string& bytes) {
  return HashData(ConstData(bytes), SHA256DigestMethod()).ToHexStdString();
}

}  // namespace

SignedDataVerificationFailure::SignedDataVerificationFailure(const std::string& dataType, const std::string& object,
                                                             const std::string& attribute)
    : ExceptionPL(UTF8Ref("SignedDataVerificationFailure in data type '" + dataType + "' object '" + object +
                          "' attribute '" + attribute + "'")) {}

std::string SerializeSizedText(UTF8Ref text) {
  return Serialize([&](DataWriter& writer) { WriteSizedUString(writer, text); });
}

std::string SerializeDateTime(const DateTime& value) {
  return Serialize([&](DataWriter& writer) { WriteDateTime(writer, value); });
}

SignedDataVerifier::SignedDataVerifier(const MastheadLoader& loader, bool verify, UTF8Ref storedSignedData,
                                       std::string dataType, std::string object,
                                       std::vector<std::string> attributeNames)
    : verify_(verify),
      signed_(ParseSignedFieldList(loader, verify, storedSignedData)),
      dataType_(std::move(dataType)),
      object_(std::move(object)),
      attributeNames_(std::move(attributeNames)) {}

SignedDataVerifier& SignedDataVerifier::AddTextField(UTF8Ref text, std::uint32_t field) {
  computed_.insert_or_assign(field, SHA256HexText(SerializeSizedText(text)));
  return *this;
}

SignedDataVerifier& SignedDataVerifier::AddDateTimeField(const DateTime& value, std::uint32_t field) {
  computed_.insert_or_assign(field, SHA256HexText(SerializeDateTime(value)));
  return *this;
}

void SignedDataVerifier::Verify() const {
  if (!verify_) return;
  for (const auto& [field, digest] : computed_) {
    const auto stored = signed_.find(field);
    if (stored != signed_.end() && stored->second == digest) continue;
    throw SignedDataVerificationFailure(dataType_, object_,
                                        field < attributeNames_.size() ? attributeNames_[field] : "unknown");
  }
}

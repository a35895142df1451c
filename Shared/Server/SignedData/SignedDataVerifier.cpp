#include "Shared/Server/SignedData/SignedDataVerifier.h"

#include "Shared/CustomSites/CustomSiteName.h"
#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashReceiver.h"
#include "Shared/Store/Permissions/UserInfo.h"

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

SignedDataVerifier& SignedDataVerifier::AddBoolField(bool value, std::uint32_t field) {
  computed_.insert_or_assign(field, SHA256HexText(Serialize([&](DataWriter& writer) { WriteBool(writer, value); })));
  return *this;
}

SignedDataVerifier& SignedDataVerifier::AddByteField(std::uint32_t value, std::uint32_t field) {
  computed_.insert_or_assign(field, SHA256HexText(Serialize([&](DataWriter& writer) {
                               WriteUint8(writer, static_cast<std::uint8_t>(value & 0xFF));
                             })));
  return *this;
}

SignedDataVerifier& SignedDataVerifier::AddIntField(std::int32_t value, std::uint32_t field) {
  computed_.insert_or_assign(field, SHA256HexText(Serialize([&](DataWriter& writer) { WriteInt32(writer, value); })));
  return *this;
}

SignedDataVerifier& SignedDataVerifier::AddOptionalIntField(std::optional<std::int32_t> value, std::uint32_t field) {
  computed_.insert_or_assign(field, SHA256HexText(Serialize([&](DataWriter& writer) {
                               WriteBool(writer, !value);
                               if (value) WriteInt32(writer, *value);
                             })));
  return *this;
}

SignedDataVerifier& SignedDataVerifier::AddOptionalTextField(std::optional<UTF8Ref> value, std::uint32_t field) {
  computed_.insert_or_assign(field, SHA256HexText(Serialize([&](DataWriter& writer) {
                               WriteBool(writer, !value);
                               if (value) WriteSizedUString(writer, *value);
                             })));
  return *this;
}

SignedDataVerifier& SignedDataVerifier::AddCustomSiteName(const CustomSiteName& site, std::uint32_t field) {
  computed_.insert_or_assign(field, SHA256HexText(Serialize([&](DataWriter& writer) {
                               WriteSizedUString(writer, site.Name());
                               WriteSizedUString(writer, site.StoreName());
                             })));
  return *this;
}

SignedDataVerifier& SignedDataVerifier::AddUserFields(const UserInfo& user, std::uint32_t first) {
  const Permissions& permissions = user.permissions;
  AddIntField(static_cast<std::int32_t>(user.userID), first + 0);
  AddTextField(user.mastheadUsername.Ref(), first + 1);
  AddTextField(user.username.Ref(), first + 2);
  AddBoolField(permissions.isMaster, first + 3);
  AddBoolField(permissions.customContent, first + 4);
  AddBoolField(permissions.showOtherUsersActions, first + 5);
  AddBoolField(permissions.stopOtherUsersActions, first + 6);
  AddBoolField(permissions.canCreateActions, first + 7);
  AddBoolField(permissions.canLock, first + 8);
  AddBoolField(permissions.canSendMultipleRefresh, first + 9);
  AddBoolField(permissions.canSubmitQueries, first + 10);
  AddBoolField(permissions.consoleLogin, first + 11);
  AddBoolField(permissions.apiLogin, first + 12);
  AddBoolField(permissions.webUILogin, first + 13);
  AddByteField(static_cast<std::uint32_t>(permissions.postActionBehaviorPrivilege), first + 14);
  AddByteField(static_cast<std::uint32_t>(permissions.actionScriptCommandsPrivilege), first + 15);
  AddByteField(static_cast<std::uint32_t>(permissions.unmanagedAssetPrivilege), first + 16);
  AddDateTimeField(user.creationTime, first + 17);
  AddOptionalIntField(user.approverRoleID, first + 19);
  AddOptionalIntField(user.ldapID, first + 20);
  AddOptionalTextField(user.ldapDN ? std::optional<UTF8Ref>(user.ldapDN->Ref()) : std::nullopt, first + 21);
  AddOptionalTextField(user.guid ? std::optional<UTF8Ref>(user.guid->Ref()) : std::nullopt, first + 22);
  AddByteField(static_cast<std::uint32_t>(user.loginPermission), first + 23);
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

const std::vector<std::string>& UserInfoAttributeNames() {
  static const std::vector<std::string> names{"id",
                                              "userID",
                                              "username",
                                              "isMaster",
                                              "customContent",
                                              "showOtherUsersActions",
                                              "stopOtherUsersActions",
                                              "canCreateActions",
                                              "canLock",
                                              "canSendMultipleRefresh",
                                              "canSubmitQueries",
                                              "consoleLogin",
                                              "apiLogin",
                                              "webUILogin",
                                              "postActionBehavior",
                                              "actionScriptCommands",
                                              "unmanagedAssetPrivilege",
                                              "userCreationTime",
                                              "DEPRECATEDlastLoginTime",
                                              "approverRole",
                                              "ldapID",
                                              "ldapDN",
                                              "guid",
                                              "loginPermission",
                                              "managementRightsXML",
                                              "managementRightsSMIME",
                                              "ManagementRightsModified",
                                              "passwordHash",
                                              "isDeleted",
                                              "PasswordHashAlgorithm"};
  return names;
}

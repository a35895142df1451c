#include "Shared/Sites/Verification/TextfieldsHash.h"

#include "Shared/Portable/Charsets/ICUConverter.h"
#include "Shared/Portable/Charsets/NamedEncodingConversion.h"
#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Lines/IgnoreLineReceiver.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/Masthead/CustomSiteSignaturePolicy.h"
#include "Shared/Portable/Masthead/FileListSignaturePolicy.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Pipeline/DataTee.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashSet.h"
#include "Shared/Portable/Zendrel/OpenSSL/SignedMessageMaker.h"
#include "Shared/Sites/PropagationSite.h"
#include "Shared/Sites/Verification/SMIMEHashReceiver.h"
#include "Shared/Store/ContentField.h"
#include "Shared/Store/DatabaseObject.h"
#include "Shared/Store/Remedo/ORVRemedo.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// One field with its value in the content character set.
struct FieldView {
  const ContentField* field;
  std::string transcoded;
};

std::string Transcode(UTF8Ref text) {
  return std::string(TranscodeCharacterSet(DeploymentTextEncoding(), text, InvalidCharacterAction::Substitute).View());
}

// Walks a text escaped: a backslash as two, a line feed as backslash and "n";
// the plain runs between them are handed out as they stand.
class EscapedTextCursor {
public:
  explicit EscapedTextCursor(std::string_view text = {}) noexcept : rest_(text) {}

  // Empty at the end.
  std::string_view Next() noexcept {
    if (rest_.empty()) return {};
    const std::size_t special = rest_.find_first_of("\\\n");
    if (special != 0) {
      const std::string_view run = rest_.substr(0, special);
      rest_.remove_prefix(run.size());
      return run;
    }
    const char c = rest_.front();
    rest_.remove_prefix(1);
    return c == '\\' ? std::string_view("\\\\") : std::string_view("\\n");
  }

private:
  std::string_view rest_;
};

// The serialized form of one field in one variant, piece by piece: escaped
// name, line feed, escaped value, line feed, index digits.
class FieldSerializationIterator {
public:
  FieldSerializationIterator(const FieldView& view, bool raw)
      : view_(view), raw_(raw), cursor_(view.field->Name.View()) {}

  // Empty at the end; never empty before it.
  std::string_view Next() {
    while (state_ < 5) {
      switch (state_) {
        case 0:
        case 2:
          if (const std::string_view piece = cursor_.Next(); !piece.empty()) return piece;
          if (state_ == 0) cursor_ = EscapedTextCursor(Value());
          ++state_;
          break;
        case 1:
        case 3:
          ++state_;
          return "\n";
        case 4:
          ++state_;
          digits_ = FormatDecimalU32(view_.field->Number, 1);
          return digits_.View();
      }
    }
    return {};
  }

private:
  std::string_view Value() const {
    if (raw_ && IsXMLValuedField(view_.field->Name.Ref())) return view_.field->Contents.View();
    return view_.transcoded;
  }

  const FieldView& view_;
  bool raw_;
  int state_ = 0;
  EscapedTextCursor cursor_;
  FixedCapacityText<10> digits_;
};

// Byte order of the serialized forms, a proper prefix first, without ever
// building them.
bool SerializedLess(const FieldView& a, const FieldView& b, bool raw) {
  FieldSerializationIterator left(a, raw);
  FieldSerializationIterator right(b, raw);
  std::string_view l = left.Next();
  std::string_view r = right.Next();
  while (!l.empty() && !r.empty()) {
    const std::size_t n = std::min(l.size(), r.size());
    if (const int order = std::memcmp(l.data(), r.data(), n); order != 0) return order < 0;
    l.remove_prefix(n);
    r.remove_prefix(n);
    if (l.empty()) l = left.Next();
    if (r.empty()) r = right.Next();
  }
  return l.empty() && !r.empty();
}

bool IsHashed(const ContentField& field) {
  const std::string_view name = field.Name.View();
  return name != "SMIME" && name != "__FieldCount";
}

void WriteFields(std::vector<FieldView>& views, bool raw, HashSet& set) {
  std::sort(views.begin(), views.end(),
            [raw](const FieldView& a, const FieldView& b) { return SerializedLess(a, b, raw); });
  for (const FieldView& view : views) {
    if (!IsHashed(*view.field)) continue;
    FieldSerializationIterator pieces(view, raw);
    for (std::string_view piece = pieces.Next(); !piece.empty(); piece = pieces.Next()) set.Receive(ConstData(piece));
    set.Receive(ConstData(std::string_view("\n\n")));
  }
}

void WriteEscaped(std::string_view text, DataReceiver& receiver) {
  EscapedTextCursor cursor(text);
  for (std::string_view piece = cursor.Next(); !piece.empty(); piece = cursor.Next())
    receiver.Receive(ConstData(piece));
}

// Names and digests only: the signed text itself stays out of the log.
std::string DescribeSignedText(const AutoUString<IANANamedTextEncoding>& signedText) {
  return "Signed content of " + std::to_string(signedText.Length()) + " bytes in " +
         std::string(signedText.EncodingRecord().Name().View());
}

std::string DescribeHash(const OpenSSLHashValue& value) {
  if (!value.HasAlgorithm()) return "," + value.ToHexStdString();
  return std::string(value.AlgorithmName().View()) + "," + value.ToHexStdString();
}

void LogCritical(const std::vector<std::string>& lines) {
  if (!IsLogCategoryEnabled("critical")) return;
  for (const std::string& line : lines) LogLine("critical") << UTF8Ref(line);
}

// The stated textfields digest against the computed pair.
void CheckTextfieldsHash(const AutoUString<IANANamedTextEncoding>& signedText, const OpenSSLHashValue& stated,
                         const TextfieldsHashPair& computed) {
  if (!stated.IsSet()) {
    LogCritical({DescribeSignedText(signedText), "Missing textfield hash."});
    throw InvalidTextfieldsHash();
  }
  if (stated == computed.transcodedFields || stated == computed.rawXMLFields) return;
  LogCritical({DescribeSignedText(signedText), DescribeHash(stated), DescribeHash(computed.transcodedFields),
               DescribeHash(computed.rawXMLFields)});
  throw InvalidTextfieldsHash();
}

AutoUString<IANANamedTextEncoding> PrependLine(UTF8Ref format, const OpenSSLHashValue& value, ConstData body) {
  const AutoUString<UTF8> bodyText = ConvertToUTF8(body, DeploymentTextEncoding(), InvalidCharacterAction::Substitute);
  const AutoUString<UTF8> text = FormatUString(format, value.AlgorithmName(), value.ToHex().Ref(), bodyText.Ref());
  return TranscodeCharacterSet(DeploymentTextEncoding(), text.Ref(), InvalidCharacterAction::Substitute);
}

}  // namespace

std::map<int, TextfieldsHashPair> ComputeTextfieldsHashes(const DatabaseObject& object,
                                                          const std::set<int>& algorithms) {
  std::vector<FieldView> raw;
  std::vector<FieldView> transcoded;
  raw.reserve(object.Fields.size());
  transcoded.reserve(object.Fields.size());
  for (const ContentField& field : object.Fields) {
    raw.push_back({&field, Transcode(field.Contents.Ref())});
    transcoded.push_back({&field, raw.back().transcoded});
  }
  HashSet rawSet;
  HashSet transcodedSet;
  rawSet.SetAlgorithms(algorithms);
  transcodedSet.SetAlgorithms(algorithms);
  rawSet.Start();
  transcodedSet.Start();
  WriteFields(raw, true, rawSet);
  WriteFields(transcoded, false, transcodedSet);
  DataTee2 both(rawSet, transcodedSet);
  WriteEscaped(Transcode(object.Name.Ref()), both);
  both.Receive(ConstData(std::string_view("\n")));
  both.Receive(FormatDecimalU32(object.ID, 1).Ref().AsData());
  rawSet.End();
  transcodedSet.End();
  std::map<int, TextfieldsHashPair> pairs;
  for (const int algorithm : algorithms)
    pairs[algorithm] = {rawSet.Find(algorithm)->Value(), transcodedSet.Find(algorithm)->Value()};
  return pairs;
}

TextfieldsHashPair ComputeTextfieldsHash(const DatabaseObject& object, int algorithm) {
  return ComputeTextfieldsHashes(object, {algorithm}).at(algorithm);
}

AutoUString<IANANamedTextEncoding> PrependTextfieldsHashLine(const TextfieldsHashPair& pair, ConstData body) {
  return PrependLine("x-orv-textfields-hash: {name},{value}{_lf}{body}", pair.transcodedFields, body);
}

AutoUString<IANANamedTextEncoding> PrependFileHashLines(const TextfieldsHashPair& pair,
                                                        const OpenSSLHashValue& fileHash, ConstData body) {
  const AutoUString<IANANamedTextEncoding> withFileHash =
      PrependLine("x-orv-file-hash: {name},{value}{_lf}{body}", fileHash, body);
  return PrependTextfieldsHashLine(pair, withFileHash.Ref().AsData());
}

void VerifySignedSiteContent(const AutoUString<IANANamedTextEncoding>& signedText, const PropagationSite& site,
                             const Masthead& masthead, bool isAction, PKCS7Verification& verification,
                             LineReceiver& receiver) {
  std::unique_ptr<PKCS7SignaturePolicy> policy;
  switch (site.Type()) {
    case PropagationSite::Master:
    case PropagationSite::Operator: {
      const std::string storeName(PropagationSite::StoreName(site, masthead).View());
      std::int32_t permitted = 0;
      if (site.IsOperator()) permitted = masthead.FindOperator(site.GetOperatorName()).sequence;
      auto fileListPolicy = std::make_unique<FileListSignaturePolicy>(site.IsOperator(), permitted, site.IsOperator(),
                                                                      isAction, storeName);
      fileListPolicy->TrustMastheadSigners(masthead.Verification());
      policy = std::move(fileListPolicy);
      break;
    }
    case PropagationSite::Custom:
      if (isAction) throw NoAuthorizedSignature();
      policy = std::make_unique<CustomSiteSignaturePolicy>(masthead.Verification(),
                                                           std::string(site.GetCustomSiteName().Name().View()), 0);
      break;
    case PropagationSite::Mailbox:
      return;
  }
  VerifySignedText(signedText.Ref().AsData(), receiver, verification, *policy);
}

void VerifyTextfieldsHashAndForward(const AutoUString<IANANamedTextEncoding>& signedText,
                                    const std::set<std::string>& headerNames, const TextfieldsHashPair& computed,
                                    const PropagationSite& site, const Masthead& masthead, bool isAction,
                                    PKCS7Verification& verification, LineReceiver& receiver) {
  OpenSSLHashValue stated;
  SMIMEHashReceiver extractor(headerNames);
  extractor.SetTargets(stated, receiver);
  MessageMaker message(extractor);
  VerifySignedSiteContent(signedText, site, masthead, isAction, verification, message);
  CheckTextfieldsHash(signedText, stated, computed);
}

void VerifyTextfieldsHash(const AutoUString<IANANamedTextEncoding>& signedText, const TextfieldsHashPair& computed,
                          const PropagationSite& site, const Masthead& masthead, bool isAction,
                          PKCS7Verification& verification) {
  VerifyTextfieldsHashAndForward(signedText, {"x-orv-textfields-hash"}, computed, site, masthead, isAction,
                                 verification, IgnoreLineReceiver::Instance());
}

void VerifyTextfieldsAndFileHash(const AutoUString<IANANamedTextEncoding>& signedText,
                                 const std::set<std::string>& textfieldsHeaderNames, const TextfieldsHashPair& computed,
                                 const std::set<std::string>& fileHeaderNames, const OpenSSLHashValue& fileHash,
                                 const PropagationSite& site, const Masthead& masthead, bool isAction,
                                 PKCS7Verification& verification, LineReceiver& receiver) {
  OpenSSLHashValue statedFile;
  SMIMEHashReceiver fileExtractor(fileHeaderNames);
  fileExtractor.SetTargets(statedFile, receiver);
  MessageMaker innerMessage(fileExtractor);
  OpenSSLHashValue statedTextfields;
  SMIMEHashReceiver textfieldsExtractor(textfieldsHeaderNames);
  textfieldsExtractor.SetTargets(statedTextfields, innerMessage);
  MessageMaker outerMessage(textfieldsExtractor);
  VerifySignedSiteContent(signedText, site, masthead, isAction, verification, outerMessage);
  CheckTextfieldsHash(signedText, statedTextfields, computed);
  if (!statedFile.IsSet()) {
    LogCritical({DescribeSignedText(signedText), "Missing file hash."});
    throw InvalidFileHash();
  }
  if (statedFile == fileHash) return;
  LogCritical({DescribeSignedText(signedText), DescribeHash(statedFile), DescribeHash(fileHash)});
  throw InvalidFileHash();
}

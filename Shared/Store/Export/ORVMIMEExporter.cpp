#include "Shared/Store/Export/ORVMIMEExporter.h"

#include "Shared/CustomSites/CustomSiteName.h"
#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Database/AdminFields.h"
#include "Shared/Database/Certificates/CertificateStoreCollection.h"
#include "Shared/Database/Queries/Objects/FetchObjectVersions.h"
#include "Shared/Database/Queries/ActionSiteDocuments.h"
#include "Shared/Database/Queries/Objects/ObjectBlob.h"
#include "Shared/Portable/Charsets/NamedEncodingConversion.h"
#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Charsets/TextFiles.h"
#include "Shared/Portable/Files/FileDataSink.h"
#include "Shared/Portable/Files/FileName.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Formatting/FormatOverrideContext.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/Logging/LogCurrentException.h"
#include "Shared/Portable/Logging/TimingScope.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/MIME/CheckFileName.h"
#include "Shared/Portable/MIME/MessageWriter.h"
#include "Shared/Portable/MIME/MultipartWriter.h"
#include "Shared/Portable/MIME/WriteMessageHeader.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateTextForms.h"
#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"
#include "Shared/Portable/Zendrel/OpenSSL/IndirectRevocation.h"
#include "Shared/Portable/Zendrel/OpenSSL/RevocationStore.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509CRL.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Sites/FetchSites.h"
#include "Shared/Sites/IssuingFields.h"
#include "Shared/Sites/ORVSite.h"
#include "Shared/Sites/SiteNameMap.h"
#include "Shared/Sites/Subscription/VerifySubscription.h"
#include "Shared/Sites/Verification/TextfieldsHash.h"
#include "Shared/Store/Actions/ActionReaders.h"
#include "Shared/Store/Export/RowSignatureCheck.h"
#include "Shared/Store/Analyses/AnalysisActivation.h"
#include "Shared/Store/Properties/RetrievedProperty.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::string_view LineBreak = "\r\n";
constexpr std::string_view UniversalPropertiesName = "Universal Properties";
constexpr std::string_view UniversalPropertiesBoundary = "beArMO";

// Discards the verified body of a stored document.
class DiscardLines : public LineReceiver {
public:
  void Start(std::uint64_t) override {}
  void ReceiveText(ConstData) override {}
  void EndLine(LineBreakOffsets) override {}
  void End(std::uint64_t) override {}
};

FileVersionRecord RecordOf(const DatabaseObject& object) {
  return FileVersionRecord{object.FirstVersion, object.LatestVersion, object.CreationTime};
}

DigestVersions DigestVersionsOf(const FileVersionRecord& record) {
  return DigestVersions{record.creationVersions, record.modificationVersions,
                        static_cast<std::uint64_t>(std::max<std::int64_t>(record.modified, 0))};
}

// The object's signed document, in the content character set.
AutoUString<IANANamedTextEncoding> StoredDocument(const DatabaseObject& object) {
  return TranscodeCharacterSet(DeploymentTextEncoding(), object.FindField(UTF8Ref("SMIME"), 0),
                               InvalidCharacterAction::Substitute);
}

std::string Decimal(std::uint64_t value) { return std::to_string(value); }

// Inside a catch block: the item's line with the caught exception's text.
void LogItemError(const std::string& lead) { LogCurrentException(UTF8Ref("critical"), UTF8Ref(lead + ":")); }

bool NamesEqual(UTF8Ref a, UTF8Ref b) { return EqualsIgnoringCase(a, b); }

}  // namespace

OpenSSLHashValue ReadSignedFileHash(const AutoUString<IANANamedTextEncoding>& document) {
  const AutoUString<IANANamedTextEncoding> content = UnwrapSignedContent(ConstData(document.View()));
  const std::string_view text = content.View();
  constexpr std::string_view header = "x-orv-file-hash:";
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) break;
    if (line.size() > header.size() && EqualsIgnoringCase(UTF8Ref(line.substr(0, header.size())), UTF8Ref(header))) {
      std::string_view value = line.substr(header.size());
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      const std::size_t comma = value.find(',');
      if (comma == std::string_view::npos) return OpenSSLHashValue();
      return OpenSSLHashValue::FromHex(UTF8Ref(value.substr(comma + 1)), UTF8Ref(value.substr(0, comma)));
    }
    start = end + 1;
  }
  return OpenSSLHashValue();
}

InvalidCustomFileHash::InvalidCustomFileHash(UTF8Ref message) : ExceptionPL(message) {}

AutoUString<UTF8> FormatObjectID(std::uint32_t objectID, bool serverPrefixed) {
  const std::uint32_t server = (objectID >> 24) & 0x1F;
  const std::uint32_t local = objectID & 0x60FFFFFF;
  if (!serverPrefixed && server == 0) return AutoUString<UTF8>(UTF8Ref(Decimal(objectID)));
  std::string text = Decimal(server);
  if (text.size() < 2) text.insert(0, "0");
  return AutoUString<UTF8>(UTF8Ref(text + "-" + Decimal(local)));
}

ORVMIMEExporter::ORVMIMEExporter(const Masthead& masthead, const PropagationSite& site, DatabaseConnection& connection,
                                 const DateTime& actionSiteEpoch, const FileLocation& workDirectory,
                                 const ActionSiteObjectMap& objects, const ActionSiteContentCache& contentItems,
                                 const LiveActionCache& actions, const ManyVersion& startVersions,
                                 const CertificateStoreCollection& certificateStores,
                                 const ExportSigningContext& signingContext, RowSignatureCheck& rowSignatures)
    : masthead_(masthead),
      site_(site),
      connection_(connection),
      actionSiteEpoch_(actionSiteEpoch),
      workDirectory_(workDirectory),
      objects_(objects),
      contentItems_(contentItems),
      actions_(actions),
      certificateStores_(certificateStores),
      signingContext_(signingContext),
      rowSignatures_(rowSignatures),
      sourceVersions_(startVersions),
      startVersions_(startVersions),
      useServerPrefixedIDs_(GetAdminFieldBool(connection, Use701ActionSiteFileNamesFieldID, false)),
      questionsFile_(workDirectory, UTF8Ref("Questions.qdx")),
      analysesFile_(workDirectory, UTF8Ref("Analyses.qdx")) {}

AutoUString<UTF8> ORVMIMEExporter::StoreName() const { return PropagationSite::StoreName(site_, masthead_); }

FileLocation ORVMIMEExporter::SiteFileLocation(UTF8Ref name) const { return workDirectory_.Child(FileName(name)); }

void ORVMIMEExporter::RecordFile(UTF8Ref fileName, const FileVersionRecord& record) {
  fileVersions_[std::string(fileName.View())] = record;
  sourceVersions_ = ManyVersion::Union(sourceVersions_, record.modificationVersions);
}

bool ORVMIMEExporter::BelongsToSite(const IssuingFields& issuing) const {
  if (issuing.IsOperatorSite() != site_.IsOperator()) return false;
  if (site_.IsOperator() && !NamesEqual(issuing.Issuer(), site_.GetOperatorName())) return false;
  if (issuing.IsCustomSite() != site_.IsCustom()) return false;
  if (site_.IsCustom() && !(issuing.GetCustomSiteName() == site_.GetCustomSiteName())) return false;
  return true;
}

void ORVMIMEExporter::VerifyStoredDocument(const AutoUString<IANANamedTextEncoding>& document, bool isAction) {
  if (!signingContext_.loaded) return;
  PKCS7Verification verification;
  verification.AddChainCertificates(certificateStores_.GetCertificates(site_).Get());
  AutoX509Stack server;
  server.Push(signingContext_.certificate);
  server.PushAll(signingContext_.chain);
  verification.AddChainCertificates(server.Get());
  DiscardLines body;
  VerifySignedSiteContent(document, site_, masthead_, isAction, verification, body);
}

ManyVersion ORVMIMEExporter::ExportMIME() {
  const TimingScope timing(UTF8Ref("ORVMIMEExporter::ExportMIME"));
  questionsFile_.Begin();
  analysesFile_.Begin();
  for (const auto& [id, action] : actions_) WriteActionFile(id, action);
  for (const auto& [id, item] : contentItems_) WriteContentItemFile(id.ID, item);
  for (const auto& [key, object] : objects_) {
    if (object.IsPropertyOverride()) continue;
    if (object.ParentID == 1) continue;
    if (object.HasIdentity() && (object.ContentType == DatabaseObject::ActionType || object.ContentType == 8))
      continue;
    if (object.IsRemedo) continue;
    if (object.ID != 0 && object.ContentType == DatabaseObject::SiteFileType) {
      WriteSiteFile(object);
    } else if (object.ID != 0 && object.ContentType == 6) {
      AddAnalysisActivation(object, AnalysisActivation(object));
    } else if (object.IsProperty()) {
      AddQuestion(object, RetrievedProperty(object));
    }
  }
  if (hadError_)
    throw ExceptionPL(FormatUString(LookUpFormatOverride("Encountered at least one error propagating site {site}"),
                                    StoreName().Ref())
                          .Ref());
  if (site_.IsMasterActionSite()) {
    SiteMap sites;
    FetchSiteMap(connection_, sites, true);
    for (const auto& [key, site] : sites) WriteSiteDocuments(site);
    WriteManagementRightsFiles();
    WriteRoleSubscriptionFiles();
    WriteActionSiteEpochFile();
    WriteRevocationListFile();
  }
  WriteCertificateFiles();
  FinishDigestFile(questionsFile_, UTF8Ref("Questions.qdx"));
  FinishDigestFile(analysesFile_, UTF8Ref("Analyses.qdx"));
  return sourceVersions_;
}

void ORVMIMEExporter::FinishDigestFile(DigestFileWriter& file, UTF8Ref name) {
  file.Finish();
  if (file.IsEmpty()) return;
  const DigestVersions versions = file.Versions();
  RecordFile(name, FileVersionRecord{versions.low, versions.high, static_cast<std::int64_t>(versions.version)});
}

void ORVMIMEExporter::WriteActionFile(std::uint32_t actionID, const Action& action) {
  try {
    if (site_.IsCustom()) return;
    if (action.Kind() >= GroupMemberActionKind && action.Kind() <= PostGroupActionKind) return;
    if (action.GetStatus() != ActionOpen) return;
    if (!BelongsToSite(action.Issuer())) return;
    DatabaseObject object;
    GetActionObject(connection_, actionID, object, false);
    const AutoUString<IANANamedTextEncoding> document = StoredDocument(object);
    VerifyStoredDocument(document, true);
    const AutoUString<UTF8> id = FormatObjectID(actionID, useServerPrefixedIDs_);
    const std::string name = (action.Kind() == OtherActionKind ? "Multiple Action Group " : "Action ") +
                             std::string(id.View()) + ".qdx";
    WriteFileBytes(ConstData(document.View()), SiteFileLocation(UTF8Ref(name)));
    RecordFile(UTF8Ref(name), RecordOf(object));
  } catch (...) {
    hadError_ = true;
    LogItemError("Error processing action #" + Decimal(actionID) + " " + std::string(action.Name().View()));
  }
}

void ORVMIMEExporter::WriteContentItemFile(std::uint32_t objectID, const ORVRemedo& item) {
  try {
    const bool group = item.GetContentType() == ::ContentType::ComputerGroup;
    if (group && !item.EvaluatesOnClient() && item.TargetingMethod() != ByAutoGroup) return;
    if (!BelongsToSite(item)) return;
    DatabaseObject object;
    ObjectStore::FetchObject(connection_, objectID, true, object);
    if (object.ParentID == 1) return;
    const AutoUString<IANANamedTextEncoding> document = StoredDocument(object);
    VerifyStoredDocument(document, false);
    const std::string name = (group ? "Group " : "Remedo ") +
                             std::string(FormatObjectID(objectID, useServerPrefixedIDs_).View()) + ".qdx";
    const FileLocation file = SiteFileLocation(UTF8Ref(name));
    WriteFileBytes(ConstData(UnwrapSignedContent(ConstData(document.View())).View()), file);
    RecordFile(UTF8Ref(name), RecordOf(object));
  } catch (...) {
    hadError_ = true;
    LogItemError("Error processing remedo #" + Decimal(objectID) + " (" + std::string(item.GetTitle().View()) + ")");
  }
}

void ORVMIMEExporter::WriteSiteFile(const DatabaseObject& object) {
  try {
    const UTF8Ref name = object.Name.Ref();
    if (site_.IsMasterActionSite() && (name.View() == "Relays.dat" || name.View() == "_clientui.ico")) {
      CheckFileName(name);
      RecordFile(name, RecordOf(object));
      WindowsPlatform::FileWritingPath output;
      output.CreateAlways(SiteFileLocation(name));
      FileDataSink sink;
      sink.SetTarget(output, 0);
      ObjectStore::WriteObjectBlob(connection_, object, sink);
      output.Close();
      return;
    }
    if (!BelongsToSite(IssuingFields(object))) return;
    if (object.FindField(UTF8Ref("IsCustomFile"), 0).View() != "Yes" ||
        object.FindField(UTF8Ref("IsClientFile"), 0).View() != "Yes")
      return;
    DatabaseObject stored;
    ObjectStore::FetchObject(connection_, object.ID, false, stored);
    const AutoUString<IANANamedTextEncoding> document = StoredDocument(stored);
    VerifyStoredDocument(document, false);
    CheckFileName(name);
    RecordFile(name, RecordOf(object));
    const FileLocation file = SiteFileLocation(name);
    {
      WindowsPlatform::FileWritingPath output;
      output.CreateAlways(file);
      FileDataSink sink;
      sink.SetTarget(output, 0);
      ObjectStore::WriteObjectBlob(connection_, object, sink);
      output.Close();
    }
    const OpenSSLHashValue actual = HashFile(file, DigestByName(UTF8Ref("sha256")), 0);
    const OpenSSLHashValue expected = ReadSignedFileHash(document);
    if (!(expected == actual))
      throw InvalidCustomFileHash(
          FormatUString(LookUpFormatOverride("File '{name}' {expectedAlgorithm} does not match signed "
                                             "{actualAlgorithm} (expected {expectedValue}, actual {actualValue})."),
                        name, expected.HasAlgorithm() ? expected.AlgorithmName() : UTF8Ref(""),
                        actual.AlgorithmName(), expected.ToHex().Ref(), actual.ToHex().Ref())
              .Ref());
  } catch (...) {
    hadError_ = true;
    LogItemError("Error processing file " + std::string(object.Name.View()));
  }
}

void ORVMIMEExporter::AddAnalysisActivation(const DatabaseObject& object, const AnalysisActivation& activation) {
  if (!BelongsToSite(activation)) return;
  if (activation.Name().View() == UniversalPropertiesName) {
    WriteUniversalProperties(object);
    return;
  }
  try {
    DatabaseObject stored;
    ObjectStore::FetchObject(connection_, object.ID, false, stored);
    const AutoUString<IANANamedTextEncoding> document = StoredDocument(stored);
    VerifyStoredDocument(document, false);
    analysesFile_.AddSignedItem(ConstData(document.View()), DigestVersionsOf(RecordOf(stored)));
  } catch (...) {
    hadError_ = true;
    LogItemError("Error processing analysis activation #" + Decimal(object.ID) + " " +
                     std::string(activation.Name().View()));
  }
}

void ORVMIMEExporter::AddQuestion(const DatabaseObject& object, const RetrievedProperty& property) {
  try {
    if (!BelongsToSite(property.GetIssuingFields())) return;
    DatabaseObject stored;
    ObjectStore::FetchObject(connection_, object.ID, false, stored);
    const AutoUString<IANANamedTextEncoding> document = StoredDocument(stored);
    VerifyStoredDocument(document, false);
    questionsFile_.AddSignedItem(ConstData(document.View()), DigestVersionsOf(RecordOf(stored)));
  } catch (...) {
    hadError_ = true;
    LogItemError("Error processing property #" + Decimal(object.ID) + " " + std::string(property.GetName().View()));
  }
}

void ORVMIMEExporter::WriteUniversalProperties(const DatabaseObject& activation) {
  const UTF8Ref name("Universal Properties.qdx");
  const FileLocation location = SiteFileLocation(name);
  std::int64_t newest = 0;
  try {
    WindowsPlatform::FileWritingPath file;
    file.CreateAlways(location);
    FileDataSink sink;
    sink.SetTarget(file, 0);
    LineFlattener lines(ConstData(LineBreak), sink);
    MessageWriter message(lines);
    MessageBodyWriter body;
    MultipartWriter multipart;
    multipart.SetBoundary(ConstData(UniversalPropertiesBoundary));
    message.Start(0);
    WriteMessageHeader(message, "MIME-Version", UTF8Ref("1.0"));
    WriteMessageHeader(message, "Character-Set", ContentCharacterSetName());
    WriteMessageHeader(message, "Subject", UTF8Ref(UniversalPropertiesName));
    WriteMessageHeader(message, "X-Remedo-ID", UTF8Ref(Decimal(activation.ID)));
    WriteMessageHeader(message, "Content-Type",
                       {ConstData("multipart/related; boundary=\""), ConstData(UniversalPropertiesBoundary),
                        ConstData("\"; type=\"application/x-orvane-itclient-analysis\"")});
    body.SetTarget(lines);
    MultipartReceiver& parts = multipart.SetOutput(body);
    parts.Start(0);
    const AutoUString<UTF8> gatherURL(GetSiteGatherURL(masthead_).Text());
    for (const auto& [key, object] : objects_) {
      if (!object.IsProperty() || object.ParentID == 1) continue;
      if (RetrievedProperty(object).GetAnalysisOnly()) continue;
      newest = std::max(newest, object.CreationTime);
      MessageWriter part(parts.Part(0));
      part.Start(0);
      WriteMessageHeader(part, "Content-Type", UTF8Ref("application/x-orvane-itclient-property-reference"));
      WriteMessageHeader(part, "Site-Context", gatherURL.Ref());
      WriteMessageHeader(part, "Remedo-Context", UTF8Ref(Decimal(object.ID)));
      WriteMessageHeader(part, "X-Property-ID", UTF8Ref("1"));
      WriteMessageHeader(part, "X-Result-ID", UTF8Ref(Decimal(object.ID)));
      part.Body(0);
      part.End(0);
      parts.EndPart(0);
    }
    parts.End(0);
    message.End(0);
    file.Close();
  } catch (...) {
    try {
      location.DeleteFile();
    } catch (...) {
    }
    throw;
  }
  RecordFile(name, FileVersionRecord{activation.FirstVersion, activation.LatestVersion, newest});
}

void ORVMIMEExporter::WriteDocument(UTF8Ref name, ConstData bytes, std::int64_t modified) {
  WriteFileBytes(bytes, SiteFileLocation(name));
  RecordFile(name, FileVersionRecord{startVersions_, startVersions_, modified});
}

void ORVMIMEExporter::WriteSiteDocuments(const ORVSite& site) {
  const bool subscribed = site.subscribed && site.subscriptionMode != 1;
  if (site.kind == 1) {
    WriteDocument(UTF8Ref("ActionSite.aqdm"), ConstData(site.masthead.View()), site.modified.MicrosecondsSinceEpoch());
  } else if (site.kind == 0 && subscribed) {
    const AutoUString<UTF8> name = ReplaceIllegalFileNameCharacters(site.name.Ref(), '_');
    WriteDocument(UTF8Ref(std::string(name.View()) + ".eqdm"), ConstData(site.masthead.View()),
                  site.modified.MicrosecondsSinceEpoch());
  }
  if (!site.subscribeSMIME.Empty() && subscribed)
    WriteSubscriptionFile(site, UTF8Ref(site.subscribeSMIME.View()), false);
  if (!site.unsubscribeSMIME.Empty()) WriteSubscriptionFile(site, UTF8Ref(site.unsubscribeSMIME.View()), true);
}

void ORVMIMEExporter::WriteSubscriptionFile(const ORVSite& site, UTF8Ref document, bool unsubscribe) {
  PKCS7Verification verification;
  verification.AddChainCertificates(certificateStores_.GetCertificates(PropagationSite::MasterActionSite()).Get());
  DiscardLines content;
  VerifySubscription(ConstData(document.View()), site.url.Ref(), masthead_, verification, content);
  const AutoUString<UTF8> displayName = site.kind == 3 ? CustomSiteStoreName(site.name.Ref()) : site.name;
  const AutoUString<UTF8> name = ReplaceIllegalFileNameCharacters(
      UTF8Ref(std::string(unsubscribe ? "Unsubscription for " : "Subscription for ") +
              std::string(displayName.View()) + ".qdx"),
      '_');
  WriteDocument(name.Ref(), ConstData(document.View()), site.modified.MicrosecondsSinceEpoch());
}

void ORVMIMEExporter::WriteManagementRightsFiles() {
  for (const StoredSiteDocument& rights : ReadManagementRightsDocuments(connection_)) {
    if (!rowSignatures_.IsManagementRightsRowSigned(rights)) continue;
    const AutoUString<IANANamedTextEncoding> document =
        TranscodeCharacterSet(DeploymentTextEncoding(), rights.document.Ref(), InvalidCharacterAction::Substitute);
    VerifyStoredDocument(document, true);
    WriteDocument(UTF8Ref("Management rights for user " + Decimal(rights.id) + ".qdx"), ConstData(document.View()),
                  rights.modified);
  }
}

void ORVMIMEExporter::WriteRoleSubscriptionFiles() {
  for (const StoredSiteDocument& role : ReadRoleSubscriptionDocuments(connection_)) {
    const AutoUString<IANANamedTextEncoding> document =
        TranscodeCharacterSet(DeploymentTextEncoding(), role.document.Ref(), InvalidCharacterAction::Substitute);
    VerifyStoredDocument(document, true);
    WriteDocument(UTF8Ref("Subscription for role " + Decimal(role.id) + ".qdx"), ConstData(document.View()),
                  role.modified);
  }
}

void ORVMIMEExporter::WriteRevocationListFile() {
  if (!signingContext_.loaded) return;
  const RevokedComputerCertificates revoked = ReadRevokedComputerCertificates(connection_);
  if (revoked.certificates.Count() == 0) return;
  RevocationStore store;
  RevokeCertificatesIndirectly(revoked.certificates.Get(), signingContext_.certificate, signingContext_.key, nullptr,
                               store);
  const AutoX509CRL crl = store.LatestCRLFrom(signingContext_.certificate);
  if (!crl) return;
  const std::vector<std::uint8_t> der = CRLToDER(crl.get());
  WriteDocument(UTF8Ref("ComputersRevoked.crl"), ConstData(der.data(), der.size()), revoked.latestRevokedTime);
}

void ORVMIMEExporter::WriteActionSiteEpochFile() {
  static constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const DateTime utc(actionSiteEpoch_.MicrosecondsSinceEpoch(), TimeZone(0));
  char text[32];
  std::snprintf(text, sizeof text, "%02u %s %04u %02u:%02u:%02u", unsigned{utc.date.day},
                Months[(utc.date.month - 1) % 12], unsigned{utc.date.year}, unsigned{utc.time.hour},
                unsigned{utc.time.minute}, unsigned{utc.time.second});
  WriteFileBytes(std::string(text), SiteFileLocation(UTF8Ref("ActionSiteEpoch.txt")));
}

void ORVMIMEExporter::WriteCertificateFiles() {
  AutoX509Stack certificates(certificateStores_.GetCertificates(site_).Get());
  if (signingContext_.loaded) {
    certificates.Push(signingContext_.certificate);
    certificates.PushAll(signingContext_.chain);
  }
  for (int i = 0; i < certificates.Count(); ++i) {
    const AutoX509 certificate = certificates.At(i);
    const std::string name = CertificateSHA1Hash(certificate.get()).ToHexStdString() + "_crt.dat";
    WriteFileBytes(CertificatePEMText(certificate.get()), SiteFileLocation(UTF8Ref(name)));
  }
  std::string der(X509StackDERSize(certificates.Get()), '\0');
  MutableData output(der.data(), der.size());
  WriteX509StackDER(certificates.Get(), output);
  WriteFileBytes(der, SiteFileLocation(UTF8Ref("CertStore.dat")));
}

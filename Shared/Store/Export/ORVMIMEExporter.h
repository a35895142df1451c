// Writes the files of one of the deployment's own sites from the database
// into an empty working directory: a file per action, content item and site
// file of the site, the digest files of its questions and analyses, and the
// certificate files that its clients need. Every file's versions and time are
// recorded for the site's file list. A content item that fails is logged and
// skipped, and the run then fails as a whole, so that a site missing an item
// is never published; the caller keeps its pending propagation.
#pragma once

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/MIME/ManyVersion.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"
#include "Shared/Sites/Digests/DigestFileWriter.h"
#include "Shared/Sites/PropagationSite.h"
#include "Shared/Store/Export/ActionSiteCaches.h"
#include "Shared/Store/Export/FileVersionRecord.h"

#include <cstdint>

class AnalysisActivation;
class CertificateStoreCollection;
class DatabaseConnection;
class IssuingFields;
class Masthead;
class RetrievedProperty;
class RowSignatureCheck;
struct ORVSite;
typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

// The server's signing certificate, its chain and key; `loaded` tells whether
// they could be read. Stored documents are checked only when they were.
struct ExportSigningContext {
  X509* certificate = nullptr;
  const X509Stack* chain = nullptr;
  EVP_PKEY* key = nullptr;
  bool loaded = false;
};

// A site file's written bytes differ from the digest its signed document
// states.
class InvalidCustomFileHash : public ExceptionPL {
public:
  explicit InvalidCustomFileHash(UTF8Ref message);
};

// The identifier text of a file name: "{server}-{local}" (the server part of
// bits 24 to 28 in two digits at least, the local part the ID without those
// bits) when asked for or when the server part is not 0, else the decimal ID.
AutoUString<UTF8> FormatObjectID(std::uint32_t objectID, bool serverPrefixed);

// The digest that a site file's signed document states in its header
// "x-orv-file-hash" ("{algorithm},{hex}"); an empty value when it states none.
OpenSSLHashValue ReadSignedFileHash(const AutoUString<IANANamedTextEncoding>& document);

class ORVMIMEExporter {
public:
  // Every input is the caller's and must outlive the exporter. Creates the
  // two digest files in the working directory. An operator's management
  // rights are written only when the row signature check vouches for them.
  ORVMIMEExporter(const Masthead& masthead, const PropagationSite& site, DatabaseConnection& connection,
                  const DateTime& actionSiteEpoch, const FileLocation& workDirectory,
                  const ActionSiteObjectMap& objects, const ActionSiteContentCache& contentItems,
                  const LiveActionCache& actions, const ManyVersion& startVersions,
                  const CertificateStoreCollection& certificateStores, const ExportSigningContext& signingContext,
                  RowSignatureCheck& rowSignatures);
  ORVMIMEExporter(const ORVMIMEExporter&) = delete;
  ORVMIMEExporter& operator=(const ORVMIMEExporter&) = delete;

  // Writes every file of the site; the site's source versions. Raises
  // "Encountered at least one error propagating site {site}" after the
  // content pass when an item failed, and any failure of the other writers
  // at once.
  ManyVersion ExportMIME();

  const FileVersionMap& FileVersions() const noexcept { return fileVersions_; }

  // Sets the file's record and raises the source versions to its
  // modification versions.
  void RecordFile(UTF8Ref fileName, const FileVersionRecord& record);
  // Whether content issued with these fields goes into the site: the
  // operator-site and custom-site flags must match the site's kind, and the
  // issuer or custom site name its name (ASCII case ignored).
  bool BelongsToSite(const IssuingFields& issuing) const;
  // Checks a stored signed document against the site's signature policy,
  // with the site's certificates and the server's as chain certificates;
  // nothing when the signing context was not loaded.
  void VerifyStoredDocument(const AutoUString<IANANamedTextEncoding>& document, bool isAction);

  void WriteActionFile(std::uint32_t actionID, const Action& action);
  void WriteContentItemFile(std::uint32_t objectID, const ORVRemedo& item);
  void WriteSiteFile(const DatabaseObject& object);
  void AddAnalysisActivation(const DatabaseObject& object, const AnalysisActivation& activation);
  void AddQuestion(const DatabaseObject& object, const RetrievedProperty& property);
  // The documents of the whole deployment, written into the master action
  // site only. None of them catches a failure.
  void WriteSiteDocuments(const ORVSite& site);
  void WriteSubscriptionFile(const ORVSite& site, UTF8Ref document, bool unsubscribe);
  void WriteManagementRightsFiles();
  void WriteRoleSubscriptionFiles();
  void WriteActionSiteEpochFile();
  void WriteRevocationListFile();
  void WriteCertificateFiles();

private:
  void WriteUniversalProperties(const DatabaseObject& activation);
  void FinishDigestFile(DigestFileWriter& file, UTF8Ref name);
  FileLocation SiteFileLocation(UTF8Ref name) const;
  // Writes a document of the deployment with the start versions and the time.
  void WriteDocument(UTF8Ref name, ConstData bytes, std::int64_t modified);
  AutoUString<UTF8> StoreName() const;

  const Masthead& masthead_;
  const PropagationSite& site_;
  DatabaseConnection& connection_;
  const DateTime& actionSiteEpoch_;
  const FileLocation& workDirectory_;
  const ActionSiteObjectMap& objects_;
  const ActionSiteContentCache& contentItems_;
  const LiveActionCache& actions_;
  const CertificateStoreCollection& certificateStores_;
  const ExportSigningContext& signingContext_;
  RowSignatureCheck& rowSignatures_;

  FileVersionMap fileVersions_;
  ManyVersion sourceVersions_;
  ManyVersion startVersions_;
  bool hadError_ = false;
  bool useServerPrefixedIDs_ = false;
  DigestFileWriter questionsFile_;
  DigestFileWriter analysesFile_;
};

#include "Shared/Store/Export/PublishSiteVersion.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Portable/Archives/ArchiveWriter.h"
#include "Shared/Portable/Charsets/LocalCodePage.h"
#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Charsets/TextFiles.h"
#include "Shared/Portable/FileLists/FileListEntries.h"
#include "Shared/Portable/Files/FileLoop.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Files/TemporaryFile.h"
#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/MIME/FileListWriter.h"
#include "Shared/Portable/MIME/MessageWriter.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashAlgorithmSettings.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/SMIMESignedMessage.h"
#include "Shared/Sites/Listings/StoreSiteListing.h"
#include "Shared/Sites/ReplicationServers.h"
#include "Shared/Sites/ServerSigningCertificates.h"
#include "Shared/Sites/SiteNameMap.h"

#include <sqlext.h>

#include <algorithm>
#include <string>

namespace {

// The published files of a directory in name order, so that a listing does
// not depend on the order in which the file system returns them.
using NamedFile = std::pair<std::string, FileLocation>;

std::vector<NamedFile> SiteFiles(const FileLocation& directory) {
  std::vector<NamedFile> named;
  for (FileLoop loop(directory, UTF8Ref("*")); loop.HasCurrent(); loop.Next())
    if (!loop.Current().IsDirectory())
      named.emplace_back(std::string(loop.CurrentName().View()), loop.CurrentLocation());
  std::sort(named.begin(), named.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return named;
}

FileVersionRecord RecordOf(const FileVersionMap& fileVersions, const std::string& name,
                           const ManyVersion& sourceVersions, const DateTime& actionSiteEpoch) {
  if (const auto found = fileVersions.find(name); found != fileVersions.end()) return found->second;
  return FileVersionRecord{sourceVersions, sourceVersions, actionSiteEpoch.MicrosecondsSinceEpoch()};
}

}  // namespace

std::int32_t NextSiteListingVersion(DatabaseConnection& connection, UTF8Ref storeName) {
  ODBCStatement statement(connection.GetODBCConnection());
  WideStringParameter tag;
  SQLINTEGER version = 0;
  SQLLEN indicator = 0;
  const DatabaseKind kind = connection.GetDatabaseKind();
  switch (kind) {
    case DatabaseKind::SQLServer:
    case DatabaseKind::Relda:
      statement.CheckResult(SQLBindParameter(statement.GetHandle(), 1, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0,
                                             0, &version, 0, &indicator));
      tag.Bind(statement, 2, storeName);
      statement.ExecuteDirect(UTF8Ref(StatementText<SiteListingNextVersionCall>(kind)));
      break;
    case DatabaseKind::PostgreSQL:
      tag.Bind(statement, 1, storeName);
      statement.CheckResult(
          SQLBindCol(statement.GetHandle(), 1, SQL_C_SLONG, &version, sizeof version, &indicator));
      statement.ExecuteDirect(UTF8Ref(StatementText<SiteListingNextVersionCall>(kind)));
      if (!statement.Fetch()) throw NothingReturnedFromQuery();
      break;
  }
  if (indicator == SQL_NULL_DATA) throw NothingReturnedFromQuery();
  return version;
}

std::vector<FileListEntry> MakeFileListEntries(const FileLocation& directory, const DateTime& actionSiteEpoch,
                                               const FileVersionMap& fileVersions, const ManyVersion& sourceVersions,
                                               UTF8Ref siteURL) {
  const HashAlgorithmList algorithms = HashAlgorithmSettings::Instance().SignatureAlgorithms();
  const URLInfo base(siteURL);
  std::vector<FileListEntry> entries;
  for (const auto& [name, file] : SiteFiles(directory)) {
    const FileVersionRecord record = RecordOf(fileVersions, name, sourceVersions, actionSiteEpoch);
    std::vector<FileListDigest> digests;
    AutoUString<UTF8> haURLName;
    for (const std::string& algorithm : algorithms.Names()) {
      const OpenSSLHashValue digest = HashFile(file, DigestByName(UTF8Ref(algorithm)), 0);
      digests.push_back(FileListDigest{CopiedUString<UTF8>(digest.AlgorithmName()), digest.ToHexStdString()});
      haURLName = AutoUString<UTF8>(UTF8Ref(digest.ToHexStdString() + "." + std::string(digest.AlgorithmName().View())));
    }
    WindowsPlatform::FileReadingPath handle;
    handle.Open(file);
    const std::uint64_t size = handle.Size();
    handle.Close();
    entries.push_back(MakeFileListEntry(UTF8Ref(FileEntryType), base.ResolveSegment(UTF8Ref(name)).Ref(),
                                        UTF8Ref(name), record.modified, size, std::move(digests),
                                        record.creationVersions, record.modificationVersions, haURLName.Ref()));
  }
  return entries;
}

void WriteSiteArchive(const FileLocation& directory, const DateTime& actionSiteEpoch,
                      const FileVersionMap& fileVersions, const FileLocation& archive) {
  WindowsPlatform::FileWritingPath output;
  output.CreateAlways(archive);
  ArchiveWriter writer(output, false);
  for (const auto& [name, file] : SiteFiles(directory)) {
    const auto found = fileVersions.find(name);
    writer.AddItem(file, UTF8Ref(name),
                   found != fileVersions.end() ? found->second.modified : actionSiteEpoch.MicrosecondsSinceEpoch());
  }
  writer.Finish();
  output.Close();
}

std::string MakeSignedFileList(const std::vector<FileListEntry>& entries, const FileListHeaderSet& headers,
                               UTF8Ref storeName, const std::vector<MessageSigner>& signers, EVP_PKEY* key,
                               const X509Stack* chain) {
  std::string text;
  StringReceiver sink(text);
  LineFlattener lines(ConstData(std::string_view("\r\n")), sink);
  MessageWriter message(lines);
  FileListWriter list(message, DeploymentTextEncoding());
  list.ReceiveHeaders(headers);
  for (const FileListEntry& entry : entries) list.ReceiveEntry(entry);
  list.End();
  const AutoUString<UTF8> utf8 = ConvertLocal8BitToUTF8(ConstData(text));
  return MakeSignedMessage(ConstData(utf8.View()), signers, key, chain, ConstData(storeName.View()));
}

void PublishSiteVersion(UTF8Ref storeName, const FileLocation& directory, DatabaseConnection& connection,
                        const Masthead& masthead, const DateTime& actionSiteEpoch, const FileVersionMap& fileVersions,
                        const ManyVersion& sourceVersions, const SiteSigningMaterial& signing) {
  const std::int32_t version = NextSiteListingVersion(connection, storeName);
  FileListHeaderSet headers;
  headers.version = static_cast<std::uint32_t>(version);
  headers.sourceVersion = sourceVersions;
  headers.actionSiteEpoch = actionSiteEpoch;

  const unsigned serverID = GetServerID(connection);
  const std::string path =
      "/ruzozed/" + std::string(storeName.View()) + "_" + std::to_string(serverID) + "_" + std::to_string(version) + "/";
  const AutoUString<UTF8> siteURL = URLInfo(UTF8Ref(path)).Resolve(GetSiteGatherURL(masthead));
  const std::vector<FileListEntry> entries =
      MakeFileListEntries(directory, actionSiteEpoch, fileVersions, sourceVersions, siteURL.Ref());
  const URLInfo site(siteURL.Ref());
  headers.fullSiteURL = CopiedUString<UTF8>(URLInfo(UTF8Ref("__fullsite")).Resolve(site).Ref());
  headers.siteDiffBaseURL = CopiedUString<UTF8>(URLInfo(UTF8Ref("__diffsite")).Resolve(site).Ref());
  headers.siteDiffList = CopiedUString<UTF8>(UTF8Ref("11111"));

  const TemporaryFile archive;
  WriteSiteArchive(directory, actionSiteEpoch, fileVersions, archive.Location());
  const std::string fullSite = ReadFileBytes(archive.Location());
  headers.fullSiteURLSize = fullSite.size();

  AutoX509Stack certificates;
  const std::vector<MessageSigner> signers = MakeSignerList(connection, signing.certificate, certificates);
  const std::string listing = MakeSignedFileList(entries, headers, storeName, signers, signing.key, signing.chain);
  StoreSiteListing(connection, storeName, version, sourceVersions, ConstData(listing), ConstData(fullSite));
}

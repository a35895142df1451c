// Publishes a directory of site files as the next version of a site: a signed
// file list naming every file with its digests, URL, size, time and versions,
// and a compressed archive of the files, stored together as this server's
// SITE_LISTINGS row of the site. Subdirectories are not published. Nothing is
// stored unless every step succeeded; a failed attempt takes the same version
// number again. Two publications of one site must not run at once.
#pragma once

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/MIME/FileListReceiver.h"
#include "Shared/Portable/Text/UStringRef.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Store/Export/FileVersionRecord.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DatabaseConnection;
class FileLocation;
class Masthead;
struct MessageSigner;
typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

struct SiteListingNextVersionCall {
  static constexpr std::string_view SQLServer = "{? = call sitelisting_nextVersion( ? )}";
  static constexpr std::string_view Relda = "{? = call sitelisting_nextVersion( ? )}";
  static constexpr std::string_view PostgreSQL = "SELECT dbo.sitelisting_nextVersion(?)";
};

// One more than the version of this server's listing of the site, 1 when it
// has none.
std::int32_t NextSiteListingVersion(DatabaseConnection& connection, UTF8Ref storeName);

// The signer list, key and chain a site's listing is signed with.
struct SiteSigningMaterial {
  X509* certificate = nullptr;
  EVP_PKEY* key = nullptr;
  const X509Stack* chain = nullptr;
};

// Stores the listing and archive of the directory's files as the site's next
// version. The masthead's gather URL is the base of the version's URLs.
void PublishSiteVersion(UTF8Ref storeName, const FileLocation& directory, DatabaseConnection& connection,
                        const Masthead& masthead, const DateTime& actionSiteEpoch, const FileVersionMap& fileVersions,
                        const ManyVersion& sourceVersions, const SiteSigningMaterial& signing);

// One entry per file of the directory, in listing order: a digest for each
// signature algorithm, the last one naming the file by hash; the URL is the
// name as one path segment below the site URL. A file without a record takes
// the source versions as both vectors and the epoch as its time.
std::vector<FileListEntry> MakeFileListEntries(const FileLocation& directory, const DateTime& actionSiteEpoch,
                                               const FileVersionMap& fileVersions, const ManyVersion& sourceVersions,
                                               UTF8Ref siteURL);

// The compressed archive of the directory's files, each with its record's
// time or else the epoch; files of 4 GiB and more are refused.
void WriteSiteArchive(const FileLocation& directory, const DateTime& actionSiteEpoch,
                      const FileVersionMap& fileVersions, const FileLocation& archive);

// The file list written in the deployment text encoding, taken to UTF-8 and
// signed under the store name.
std::string MakeSignedFileList(const std::vector<FileListEntry>& entries, const FileListHeaderSet& headers,
                               UTF8Ref storeName, const std::vector<MessageSigner>& signers, EVP_PKEY* key,
                               const X509Stack* chain);

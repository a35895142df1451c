#include "Relay/GatherService/SiteListingPropagation.h"

#include "Relay/GatherService/MirrorDirectories.h"
#include "Relay/GatherService/NewSiteListings.h"
#include "Relay/GatherService/SiteListingFiles.h"
#include "Shared/CustomSites/BaseURL.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Portable/FileLists/STDFileList.h"
#include "Shared/Portable/Files/FileName.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Sites/ClientReportSignature.h"
#include "Shared/Sites/SiteNameMap.h"

#include <memory>
#include <string>

namespace {

void LogListing(const char* lead, const NewSiteListing& listing) {
  if (!IsLogCategoryEnabled(UTF8Ref("debug"))) return;
  LogLine(UTF8Ref("debug")) << UTF8Ref(std::string_view(lead)) << listing.siteTag.Ref() << UTF8Ref("', serverID = ")
                            << listing.originServerID << UTF8Ref(", manyVersion = ")
                            << listing.manyVersion.ToText().Ref();
}

FileLocation CreatedChild(const FileLocation& parent, const char* name) {
  const FileLocation child = parent.Child(FileName(UTF8Ref(std::string_view(name))));
  child.CreateDirectories();
  return child;
}

}  // namespace

void PropagateNewSiteListings(DatabaseConnection& connection, const Masthead& masthead,
                              const SiteListingFolders& folders, PropagatedSiteRecords& records) {
  const FileLocation siteFolder = CreatedChild(folders.webRoot, "ruzozed");
  const FileLocation workFolder = CreatedChild(folders.webRoot, "Temp");
  const BaseURL base(GetSiteGatherURL(masthead).Text());
  NewSiteListingReader reader(connection);
  std::unique_ptr<DatabaseConnection> marks;
  for (NewSiteListing listing; reader.Next(listing);) {
    if (!marks) marks = DatabaseConnection::Create(connection.GetParameters());
    const AutoUString<UTF8> siteURL = BaseURL::MakeURL(base, listing.siteTag.Ref());
    const PropagatedSiteRecord record = records.GetSiteStatus(siteURL.Ref());
    LogListing("Starting propagation of site '", listing);
    const FileLocation siteMirror = folders.mirrorSitesRoot.Child(
        FileName(UTF8Ref("manydirlists_" + std::to_string(record.siteID))));
    const WrittenSiteListing written =
        WriteSiteListing(siteMirror, folders.gatherCache, listing.siteTag.Ref(), listing.originServerID,
                         static_cast<std::uint32_t>(listing.version), listing.manyVersion,
                         record.committedManyVersion, ConstData(listing.listing), ConstData(listing.fullSite),
                         siteFolder, workFolder, record.committedLocation);
    if (written.written) {
      if (listing.siteTag.View() == "actionsite") {
        STDFileList served(false);
        STDFileList::LoadUnsigned(ManyDirListLocation(siteMirror, written.manyVersion), 0, served);
        LoadRevokedComputersCRL(served, written.location, folders.actionSiteMastheadFile);
      }
      records.SuccessfulSiteGather(record.siteID, UTF8Ref("new version propagated"), written.version,
                                   written.manyVersion, written.location);
      Cleanup(siteMirror, folders.mirrorSitesRoot, siteFolder, folders.gatherCache, record.siteID,
              folders.versionsToServe);
    }
    SetSiteListingPropagated(*marks, listing.siteTag.Ref(), listing.originServerID, listing.manyVersion);
    LogListing("Finished propagation of site '", listing);
  }
}

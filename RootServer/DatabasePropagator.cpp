#include "RootServer/DatabasePropagator.h"

#include "Relay/GatherService/PendingPropagations.h"
#include "Relay/GatherService/GatherOptionsManager.h"
#include "Relay/GatherService/SiteCertificatesFilter.h"
#include "Relay/GatherService/SiteListingPropagation.h"
#include "Relay/ServerTasks/ClientCAKeyAccess.h"
#include "RootServer/MastheadCache.h"
#include "Shared/Database/Certificates/CertificateChain.h"
#include "Shared/Database/Certificates/CertificateStoreCollection.h"
#include "Shared/Database/DatabaseTransaction.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/Queries/ActionSiteActions.h"
#include "Shared/Database/Queries/ActionSiteChanges.h"
#include "Shared/Database/Queries/ActionSiteCreationTime.h"
#include "Shared/Database/Queries/LastUsedSequence.h"
#include "Shared/Database/Queries/NewManyVersion.h"
#include "Shared/Database/SiteLock.h"
#include "Shared/Portable/Files/TemporaryDirectoryLocation.h"
#include "Shared/Portable/Logging/LogCurrentException.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Logging/MemoryUsage.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Platform/ThreadName.h"
#include "Shared/Portable/Settings/ServerFolders.h"
#include "Shared/Server/Operators/ServerRowSignatureCheck.h"
#include "Shared/Sites/MastheadLoader.h"
#include "Shared/Sites/ServerSigningCertificates.h"
#include "Shared/Sites/Settings/ClientSettingReaders.h"
#include "Shared/Store/ContentItems/ORVRemedoObject.h"
#include "Shared/Store/Export/ORVMIMEExporter.h"
#include "Shared/Store/Export/PublishSiteVersion.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::int64_t MicrosecondsPerSecond = 1'000'000;

// Every content item of the cache is an object of the master action site, so
// the object ID alone tells them apart; a removed object then always leaves
// the cache under the key it was added with.
ORVRemedoID ContentKey(std::uint32_t objectID) { return ORVRemedoID{0, objectID}; }

void LogRowErrors(const ObjectRowErrors& errors) {
  if (errors.empty() || !IsLogCategoryEnabled(UTF8Ref("critical"))) return;
  for (const ObjectRowError& error : errors)
    LogLine(UTF8Ref("critical")) << UTF8Ref("Could not read ") << error.Description.Ref() << UTF8Ref(": ")
                                 << error.Message.Ref();
}

}  // namespace

DatabasePropagator::DatabasePropagator(Event& stopEvent, GatherOptionsManager& gatherOptions,
                                       PropagatedSiteRecords& siteRecords, MastheadCache& mastheadCache,
                                       std::uint32_t intervalSeconds)
    : stopEvent_(stopEvent),
      gatherOptions_(gatherOptions),
      siteRecords_(siteRecords),
      mastheadCache_(mastheadCache),
      intervalSeconds_(intervalSeconds) {}

void DatabasePropagator::operator()(DatabaseConnection& connection) {
  SetCurrentThreadName(UTF8Ref("DatabasePropagator"));
  LogMemoryUsage();
  Propagate(connection);
  LogMemoryUsage();
}

void DatabasePropagator::Propagate(DatabaseConnection& connection) {
  SyncActionSiteMastheadFromDatabase(mastheadCache_, connection);
  PropagatePending(connection);
  std::uint32_t versionsToServe = 7;
  ReadClientSettingNumber(UTF8Ref("_ORVGather_Download_NumVersionsToServe"), 0, 0xFFFFFFFF, 7, versionsToServe);
  const SiteListingFolders folders{gatherOptions_.GetWWWRootFolder(), gatherOptions_.GetMirrorRootFolder(),
                                   gatherOptions_.GetGatherCacheFolder(), versionsToServe,
                                   mastheadCache_.MastheadFile()};
  PropagateNewSiteListings(connection, CopyMasthead(mastheadCache_), folders, siteRecords_);
}

void DatabasePropagator::PropagatePending(DatabaseConnection& connection) {
  if (!ServerSigningKeyIsAvailable(connection, GetStoragePath())) return;
  std::int64_t highestSequence = 0;
  try {
    highestSequence = GetLastUsedSequence(connection);
  } catch (const NothingReturnedFromQuery&) {
    return;  // no row was ever stamped, so none is pending
  }
  const std::set<PropagationSite> sites = ReadPendingPropagations(connection, highestSequence);
  if (sites.empty()) return;
  RefreshActionSiteCache(connection);
  ExportPendingSites(connection, sites);
  DeletePendingPropagations(connection, highestSequence);
}

void DatabasePropagator::RefreshActionSiteCache(DatabaseConnection& connection) {
  ActionSiteObjectMap changed;
  std::vector<DeletedObjectRow> removed;
  std::vector<DatabaseObject> actionObjects;
  std::vector<ActionID> forgotten;
  ObjectRowErrors errors;
  std::uint64_t mark = 0;
  {
    DatabaseTransaction lock = LockSiteShared(connection, UTF8Ref("ActionSite"));
    if (objectMark_ == 0) {
      objects_.clear();
      contentItems_.clear();
      liveActions_.clear();
      knownActionIDs_.clear();
    }
    mark = FetchActionSiteChanges(connection, changed, objectMark_, false, nullptr, &removed, nullptr);
    const SequenceRange actionRange{actionMark_, mark};
    VectorRowReceiver<DatabaseObject> actionReceiver(actionObjects);
    FetchActions(connection, actionRange, actionReceiver, 0, true, errors);
    VectorRowReceiver<ActionID> forgottenReceiver(forgotten);
    FetchDeletedActionIDs(connection, actionRange, forgottenReceiver);
    lock.Commit();
  }
  LogRowErrors(errors);
  Masthead masthead;
  Masthead::ReadFile(masthead, mastheadCache_.MastheadFile(), ActionSiteMastheadCacheSignerKinds);
  masthead_ = masthead;

  for (const auto& [id, isRemedo] : removed) {
    objects_.erase({static_cast<std::int32_t>(id), isRemedo});
    if (isRemedo) contentItems_.erase(ContentKey(id));
  }
  for (const auto& [key, object] : changed) {
    objects_[key] = object;
    if (!key.second) continue;
    ORVRemedo item;
    MakeORVRemedoFromDatabaseObject(object, {}, item);
    contentItems_[ContentKey(object.ID)] = std::move(item);
  }
  for (const ActionID id : forgotten) liveActions_.erase(static_cast<std::uint32_t>(id));
  const std::int64_t now = DateTime::NowUniversal().MicrosecondsSinceEpoch();
  for (const DatabaseObject& object : actionObjects) {
    Action action(object, now);
    knownActionIDs_.insert(action.ID());
    // Mailbox actions travel in their computers' mailboxes, never in a site.
    if (!action.IsMailboxAction()) liveActions_.insert_or_assign(action.ID(), std::move(action));
  }
  for (auto entry = liveActions_.begin(); entry != liveActions_.end();) {
    entry->second.UpdateExpired(now);
    if (entry->second.IsExpired() || entry->second.IsStopped())
      entry = liveActions_.erase(entry);
    else
      ++entry;
  }
  objectMark_ = mark;
  actionMark_ = mark;
}

void DatabasePropagator::ExportPendingSites(DatabaseConnection& connection, const std::set<PropagationSite>& sites) {
  const ManyVersion startVersions = CreateNewManyVersion(connection);
  const AutoEVPKey key = LoadProtectedPrivateKey(GetEncryptedServerSigningKeyPath(GetStoragePath()));
  const AutoX509 certificate = ReadServerSigningCertificate(connection);
  const AutoX509Stack chain = BuildCertificateChain(connection, certificate.get());
  const ExportSigningContext signing{certificate.get(), chain.Get(), key.get(), true};
  // Operator rows are checked against the deployment's masthead as the export reads them.
  const MastheadLoader loader(chain.Get(), certificate.get(), key.get(), masthead_);
  ServerRowSignatureCheck rowSignatures(loader, true);
  CertificateStoreCollection certificateStores;
  SiteCertificatesFilter filter = SiteCertificatesFilter::ForAllowedAlgorithms();
  GetCertificateStoreCollection(connection, certificateStores, filter);

  for (const PropagationSite& site : sites) {
    const AutoUString<UTF8> storeName = PropagationSite::StoreName(site, masthead_);
    const TemporaryDirectoryLocation folder(FileLocation::TemporaryDirectory());
    const DateTime epoch = GetActionSiteCreationTime(connection);
    ORVMIMEExporter exporter(masthead_, site, connection, epoch, folder.Location(), objects_, contentItems_,
                             liveActions_, startVersions, certificateStores, signing, rowSignatures);
    const ManyVersion sourceVersions = exporter.ExportMIME();
    PublishSiteVersion(storeName.Ref(), folder.Location(), connection, masthead_, epoch, exporter.FileVersions(),
                       sourceVersions, SiteSigningMaterial{certificate.get(), key.get(), chain.Get()});
  }
}

void DatabasePropagator::OnDatabaseConnectionFailed() {
  LogCurrentException(UTF8Ref("critical"), UTF8Ref("Connection failed: "));
  LogReconnection();
}

void DatabasePropagator::OnError() {
  LogCurrentException(UTF8Ref("critical"), UTF8Ref(""));
  LogReconnection();
}

void DatabasePropagator::LogReconnection() const {
  if (IsLogCategoryEnabled(UTF8Ref("critical")))
    LogLine(UTF8Ref("critical")) << UTF8Ref("Disconnecting from database; will reconnect in ") << intervalSeconds_
                                 << UTF8Ref(" seconds.");
}

bool DatabasePropagator::IsDue() {
  const std::int64_t seconds = std::max<std::int64_t>(intervalSeconds_, 1);
  return !stopEvent_.Wait(seconds * MicrosecondsPerSecond);
}

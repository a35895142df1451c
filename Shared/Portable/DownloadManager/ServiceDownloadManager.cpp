#include "Shared/Portable/DownloadManager/ServiceDownloadManager.h"

#include "Shared/Portable/DownloadManager/DownloadRequestFile.h"
#include "Shared/Portable/Exceptions/CurrentExceptionMessage.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Files/FileItem.h"
#include "Shared/Portable/Logging/LogCurrentException.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Numbers/IntegerText.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Platform/Event.h"

#include <string>
#include <utility>

namespace {

constexpr std::int64_t NotificationInterval = 600'000'000;        // microseconds
constexpr std::int64_t NotificationTimeLifetime = 599'999'999;    // microseconds

void Log(const char* category, const std::string& text) {
  if (IsLogCategoryEnabled(UTF8Ref(std::string_view(category))))
    LogLine(UTF8Ref(std::string_view(category))) << UTF8Ref(text);
}

void DeleteFileQuietly(const FileLocation& file) noexcept {
  try {
    file.ForceRemove();
  } catch (...) {
  }
}

template <typename Collection>
void EraseOne(Collection& collection, const typename Collection::key_type& key) {
  const auto found = collection.find(key);
  if (found != collection.end()) collection.erase(found);
}

}  // namespace

ServiceDownloadManager::ServiceDownloadManager(DownloadSettingsProvider& settings, DownloadCache& cache,
                                               OutgoingNotificationQueue& notifier, Event& stopEvent,
                                               bool directMode, DownloadStateStore& state)
    : settings_(settings),
      cache_(cache),
      notifier_(notifier),
      stopEvent_(stopEvent),
      directMode_(directMode),
      state_(state),
      interruptor_(std::make_unique<ThreadInterruptor>()) {
  ReloadWhitelist();
  settings_.ActionURLsDirectory().DeleteTree();
}

ServiceDownloadManager::~ServiceDownloadManager() {
  // Transfers still running report into this object: stop them first.
  {
    const std::lock_guard hold(interruptorLock_);
    interruptor_->RequestStop();
  }
  threads_.JoinAll();
}

void ServiceDownloadManager::AddRequests(const std::vector<DownloadRequestTarget>& targets) {
  const std::lock_guard hold(incomingLock_);
  newRequests_.insert(targets.begin(), targets.end());
}

void ServiceDownloadManager::AddForcedRequests(const std::vector<DownloadRequestTarget>& targets,
                                               std::int32_t force) {
  const std::lock_guard hold(incomingLock_);
  for (const auto& target : targets) forcedRequests_[target] = force;
}

void ServiceDownloadManager::ReportFailed(const DownloadRequestTarget& target, const DownloadError& error) {
  const std::lock_guard hold(incomingLock_);
  completions_.push_back({target, Completion::Failed, error, {}});
}

void ServiceDownloadManager::ReportSucceeded(const DownloadRequestTarget& target,
                                             const std::vector<FileLocation>& files) {
  const std::lock_guard hold(incomingLock_);
  completions_.push_back({target, Completion::Succeeded, {}, files});
}

void ServiceDownloadManager::ReportSuspended(const DownloadRequestTarget& target) {
  const std::lock_guard hold(incomingLock_);
  completions_.push_back({target, Completion::Suspended, {}, {}});
}

void ServiceDownloadManager::RequestReset(Event& done) {
  const std::lock_guard hold(incomingLock_);
  resetRequests_.push_back(&done);
}

void ServiceDownloadManager::SignalWhenIdle(Event& idle) {
  const std::lock_guard hold(incomingLock_);
  idleWaiters_.push_back(&idle);
}

void ServiceDownloadManager::CancelIdleSignal(Event& idle) {
  const std::lock_guard hold(incomingLock_);
  std::erase(idleWaiters_, &idle);
}

bool ServiceDownloadManager::StopSeen() {
  if (!stopEvent_.Wait(0)) return false;
  SetStopping(true);
  return true;
}

bool ServiceDownloadManager::IsStopping() {
  const std::lock_guard hold(interruptorLock_);
  return stopping_;
}

void ServiceDownloadManager::SetStopping(bool stopping) {
  if (stopping) {
    const std::lock_guard hold(interruptorLock_);
    stopping_ = true;
    interruptor_->RequestStop();
    return;
  }
  if (!IsStopping()) return;
  // Transfers still running hold the stopped interruptor; they were told to
  // stop, so wait for them before it goes. What they report is processed in
  // the next pass.
  threads_.JoinAll();
  const std::lock_guard hold(interruptorLock_);
  stopping_ = false;
  interruptor_ = std::make_unique<ThreadInterruptor>();
}

void ServiceDownloadManager::DoWork() {
  using Step = void (ServiceDownloadManager::*)();
  static constexpr Step steps[] = {
      &ServiceDownloadManager::ProcessResetRequests,      &ServiceDownloadManager::DeleteObsoleteDownloads,
      &ServiceDownloadManager::ProcessNewRequests,        &ServiceDownloadManager::ProcessForcedRequests,
      &ServiceDownloadManager::RequeueRetryableDownloads, &ServiceDownloadManager::StartQueuedDownloads,
      &ServiceDownloadManager::ProcessCompletions,        &ServiceDownloadManager::ExpireNotificationTimes,
      &ServiceDownloadManager::MaintainCache,             &ServiceDownloadManager::ReloadWhitelist,
      &ServiceDownloadManager::SignalIdleWaiters,
  };
  for (const Step step : steps)
    if (!StopSeen()) (this->*step)();
}

void ServiceDownloadManager::SignalIdleWaiters() {
  if (inProgress_ != 0 || !queue_.empty()) return;
  // The events are set under the lock, so a waiter that takes its event back
  // never sees it touched after it is gone.
  const std::lock_guard hold(incomingLock_);
  if (idleWaiters_.empty() || !resetRequests_.empty() || !newRequests_.empty() || !forcedRequests_.empty() ||
      !completions_.empty())
    return;
  for (Event* idle : idleWaiters_) idle->Set();
  idleWaiters_.clear();
}

void ServiceDownloadManager::MaintainCache() {
  if (maintenance_ != nullptr) maintenance_->PeriodicStep();
}

void ServiceDownloadManager::ProcessResetRequests() {
  std::vector<Event*> events;
  {
    const std::lock_guard hold(incomingLock_);
    events.swap(resetRequests_);
  }
  if (events.empty()) return;
  StopAll();
  {
    const std::lock_guard hold(incomingLock_);
    inProgress_ = 0;
    state_.DeleteAll();
    queue_.clear();
    urlsInProgress_.clear();
    hashesInProgress_.clear();
    pluginTargets_.clear();
    pluginFailures_.clear();
    newRequests_.clear();
    forcedRequests_.clear();
    completions_.clear();
  }
  settings_.ActiveDownloadsDirectory().EmptyDirectory();
  RequeueAll();
  for (Event* event : events) event->Set();
}

void ServiceDownloadManager::DeleteObsoleteDownloads() {
  const std::int64_t cutoff = obsoleteCutoff_.exchange(NoCutoff);
  if (cutoff == NoCutoff) return;
  try {
    state_.DeleteOlderThan(cutoff);
  } catch (...) {
    LogCurrentException(UTF8Ref("critical"), UTF8Ref("Error deleting obsolete downloads: "));
  }
}

void ServiceDownloadManager::ProcessNewRequests() {
  std::set<DownloadRequestTarget> requests;
  {
    const std::lock_guard hold(incomingLock_);
    requests.swap(newRequests_);
  }
  std::set<DownloadRequestTarget> submitted;
  for (const auto& target : requests) {
    if (StopSeen()) return;
    if (directMode_) {
      Queue(target, 0);
      continue;
    }
    const auto record = state_.Get(target);
    bool submit = false;
    if (!record) {
      submit = true;
    } else {
      switch (record->state) {
        case DownloadStateValue::New:
        case DownloadStateValue::Completed:
          submit = true;
          break;
        case DownloadStateValue::RequestSubmitted:
        case DownloadStateValue::Failed:
          submit = RetryDelayPassed(*record);
          break;
        case DownloadStateValue::Downloading:
        case DownloadStateValue::Queued:
        case DownloadStateValue::Suspended:
          break;
      }
    }
    if (!submit) continue;
    state_.Set(target, DownloadStateValue::RequestSubmitted, GetCurrentUniversalTime());
    submitted.insert(target);
  }
  if (!submitted.empty() && upstream_ != nullptr) {
    const std::lock_guard hold(interruptorLock_);
    upstream_->Submit(submitted, threads_, *interruptor_);
  }
}

void ServiceDownloadManager::ProcessForcedRequests() {
  std::map<DownloadRequestTarget, std::int32_t> requests;
  {
    const std::lock_guard hold(incomingLock_);
    requests.swap(forcedRequests_);
  }
  for (const auto& [target, force] : requests) {
    if (StopSeen()) return;
    state_.ResetRetryCount(target);
    Queue(target, force);
  }
}

void ServiceDownloadManager::RequeueRetryableDownloads() {
  const auto due = state_.DueTargets(settings_.RetryLimit(), settings_.RetryDelayMicroseconds(),
                                     GetCurrentUniversalTime());
  for (const auto& target : due) {
    if (StopSeen()) return;
    state_.IncrementRetryCount(target);
    Queue(target, 0);
  }
}

bool ServiceDownloadManager::RetryDelayPassed(const DownloadStateRecord& record) const {
  const std::int64_t now = GetCurrentUniversalTime();
  return now < record.lastChange || now - record.lastChange >= settings_.RetryDelayMicroseconds();
}

void ServiceDownloadManager::Queue(const DownloadRequestTarget& target, std::int32_t force) {
  const auto record = state_.Get(target);
  if (record) {
    switch (record->state) {
      case DownloadStateValue::New:
      case DownloadStateValue::RequestSubmitted:
      case DownloadStateValue::Suspended:
        break;
      case DownloadStateValue::Downloading:
      case DownloadStateValue::Queued:
        return;
      case DownloadStateValue::Completed:
        if (target.IsURLRequest()) return;
        break;
      case DownloadStateValue::Failed:
        if (force != 1 && !RetryDelayPassed(*record)) return;
        break;
    }
  }
  if (IsLogCategoryEnabled(UTF8Ref("debug"))) {
    std::string text = "Queueing download";
    const std::uint32_t retries = record ? record->retryCount : 0;
    if (retries != 0) text += " (retry #" + IntegerText(retries).GetText().ToStdString() + ")";
    LogLine(UTF8Ref("debug")) << UTF8Ref(text + ": {" + DescribeDownload(target) + "}");
  }
  state_.Set(target, DownloadStateValue::Queued, GetCurrentUniversalTime());
  queue_.push_back(target);
}

bool ServiceDownloadManager::IsInProgress(const DownloadRequestTarget& target) const {
  if (!target.IsURLRequest() && target.url && urlsInProgress_.count(*target.url) != 0) return true;
  for (const auto& hash : target.hashes)
    if (hashesInProgress_.count(hash) != 0) return true;
  return false;
}

void ServiceDownloadManager::StartQueuedDownloads() {
  const auto max = static_cast<std::uint32_t>(settings_.MaxDownloadJobs());
  if (inProgress_ >= max) return;
  std::deque<DownloadRequestTarget> walking;
  walking.swap(queue_);
  bool walkedAll = true;
  while (!walking.empty()) {
    if (StopSeen()) {
      // What was not walked goes back into the queue, so StopAll suspends it
      // and the next start requeues it.
      queue_.insert(queue_.end(), walking.begin(), walking.end());
      walkedAll = false;
      break;
    }
    DownloadRequestTarget target = std::move(walking.front());
    walking.pop_front();
    if (inProgress_ < max && !IsInProgress(target) && !IsStopping())
      StartDownload(target, false);
    else
      queue_.push_back(std::move(target));
  }
  if (walkedAll && plugins_ != nullptr) plugins_->StartBatch();
}

bool ServiceDownloadManager::IsAvailable(const DownloadRequestTarget& target) {
  if (target.IsURLRequest()) {
    const auto record = state_.Get(target);
    return record && record->state == DownloadStateValue::Completed;
  }
  return cache_.IsAvailable(target);
}

void ServiceDownloadManager::StartDownload(const DownloadRequestTarget& target, bool withoutPlugin) {
  try {
    Log("debug", "Starting download: {" + DescribeDownload(target) + "}");
    settings_.HashStoreDirectory().CreateDirectories();
    if (IsAvailable(target)) {
      Log("debug", "Download is already cached on disk.");
      state_.Set(target, DownloadStateValue::Completed, GetCurrentUniversalTime());
      Notify(target);
      return;
    }
    if (directMode_ && target.IsDynamic() && !whitelist_.Matches(UTF8Ref(*target.url))) {
      SetFailed(target, {DownloadError::DownloadWhitelistFailure,
                         "The requested URL does not pass this deployment's download whitelist."});
      return;
    }
    const FileLocation file = settings_.TargetFile(target);
    const bool direct = target.IsURLRequest() || withoutPlugin || plugins_ == nullptr ||
                        !target.url || !plugins_->HasPluginFor(*target.url);
    if (direct) {
      ORV_REQUIRE(downloader_ != nullptr);
      const std::lock_guard hold(interruptorLock_);
      downloader_->Download(target, file, threads_, *interruptor_);
    } else {
      plugins_->AddDownload(target, file);
      pluginTargets_.insert(target);
    }
    ++inProgress_;
    state_.Set(target, DownloadStateValue::Downloading, GetCurrentUniversalTime());
    if (!target.IsURLRequest() && target.url) urlsInProgress_.insert(*target.url);
    for (const auto& hash : target.hashes) hashesInProgress_.insert(hash);
  } catch (...) {
    SetFailed(target, {DownloadError::Generic, "Error starting download: " + CurrentExceptionMessage()});
  }
}

void ServiceDownloadManager::SetFailed(const DownloadRequestTarget& target, const DownloadError& error) {
  try {
    state_.Set(target, DownloadStateValue::Failed, GetCurrentUniversalTime(), error);
  } catch (...) {
    LogCurrentException(UTF8Ref("critical"), UTF8Ref("Error recording failed download: "));
  }
}

void ServiceDownloadManager::ProcessCompletions() {
  std::vector<Completion> completed;
  {
    const std::lock_guard hold(incomingLock_);
    completed.swap(completions_);
  }
  for (const auto& completion : completed) {
    const DownloadRequestTarget& target = completion.target;
    if (!target.IsURLRequest() && target.url) EraseOne(urlsInProgress_, *target.url);
    for (const auto& hash : target.hashes) EraseOne(hashesInProgress_, hash);
    FileLocation file;
    bool hasState = false;
    try {
      file = settings_.TargetFile(target);
      hasState = state_.Get(target).has_value();
      if (hasState) {
        switch (completion.kind) {
          case Completion::Failed:
            OnFailed(target, completion.error);
            break;
          case Completion::Succeeded:
            OnSucceeded(target, completion.files, file);
            break;
          case Completion::Suspended:
            state_.Set(target, DownloadStateValue::Suspended, GetCurrentUniversalTime());
            break;
        }
      } else {
        DeleteFileQuietly(file);
      }
    } catch (...) {
      SetFailed(target, {DownloadError::Generic, "Error processing completed download: " + CurrentExceptionMessage()});
    }
    pluginTargets_.erase(target);
    if (!(completion.kind == Completion::Failed && hasState)) pluginFailures_.erase(target);
  }
  if (inProgress_ < completed.size())
    ThrowRequirementFailure(__FILE__, __LINE__, "m_numInProgress >= completedDownloads.size()");
  inProgress_ -= static_cast<std::uint32_t>(completed.size());
}

void ServiceDownloadManager::OnFailed(const DownloadRequestTarget& target, const DownloadError& error) {
  // While stopping (a stop event, StopAll, a reset) no direct retry starts:
  // nothing would wait for it or count it.
  if (pluginTargets_.count(target) != 0 && !StopSeen() && !IsStopping()) {
    Log("debug", "Plugin download failed: " + DescribeDownload(target) + "\r\nReason: " + error.text +
                     "\r\nAttempting download without plugin");
    pluginFailures_[target] = error;
    pluginTargets_.erase(target);
    StartDownload(target, true);
    return;
  }
  const auto stored = pluginFailures_.find(target);
  if (stored != pluginFailures_.end()) {
    const DownloadError pluginError = stored->second;
    pluginFailures_.erase(stored);
    SetFailed(target, pluginError);
  } else {
    SetFailed(target, error);
  }
}

void ServiceDownloadManager::OnSucceeded(const DownloadRequestTarget& target, const std::vector<FileLocation>& files,
                                         const FileLocation& file) {
  Log("debug", "Processing successful download: {" + DescribeDownload(target) + "}");
  if (target.IsURLRequest()) {
    const DownloadRequestFile request = ParseDownloadRequestFile(files.empty() ? file : files.front());
    const auto ofAction = [&](const DownloadRequestTarget& queued) { return queued.actionID == target.actionID; };
    std::erase_if(queue_, ofAction);
    {
      const std::lock_guard hold(incomingLock_);
      std::erase_if(newRequests_, ofAction);
      std::erase_if(forcedRequests_, [&](const auto& entry) { return ofAction(entry.first); });
    }
    if (request.isAddRequest) {
      state_.ReplaceIndexedDownloads(*target.actionID, request.targets);
      state_.Set(target, DownloadStateValue::Completed, GetCurrentUniversalTime());
      for (const auto& download : request.targets) Queue(download, 0);
    }
  } else {
    cache_.VerifyAndStore(target, files);
    state_.Set(target, DownloadStateValue::Completed, GetCurrentUniversalTime());
  }
  DeleteFileQuietly(file);
  Notify(target);
}

void ServiceDownloadManager::Notify(const DownloadRequestTarget& target) {
  try {
    const std::int64_t now = GetCurrentUniversalTime();
    const auto recent = [now](std::int64_t last) { return now >= last && now - last < NotificationInterval; };
    if (target.IsDynamic()) {
      const DownloadHashItem& hash = target.hashes.front();
      const auto found = hashPingTimes_.find(hash);
      if (found != hashPingTimes_.end() && recent(found->second)) return;
      hashPingTimes_[hash] = now;
      notifier_.NotifyHashAvailable(hash);
      return;
    }
    if (!target.actionID || !cache_.AreAllAvailable(*target.actionID)) return;
    const auto found = actionPingTimes_.find(*target.actionID);
    if (found != actionPingTimes_.end() && recent(found->second)) return;
    actionPingTimes_[*target.actionID] = now;
    notifier_.NotifyActionAvailable(*target.actionID);
  } catch (...) {
    LogCurrentException(UTF8Ref("critical"), UTF8Ref("Error broadcasting download ping: "));
  }
}

void ServiceDownloadManager::ExpireNotificationTimes() {
  const std::int64_t now = GetCurrentUniversalTime();
  const auto expired = [now](const auto& entry) {
    return entry.second > now || now - entry.second > NotificationTimeLifetime;
  };
  std::erase_if(actionPingTimes_, expired);
  std::erase_if(hashPingTimes_, expired);
}

void ServiceDownloadManager::ReloadWhitelist() {
  const FileLocation file = settings_.WhitelistFile();
  try {
    FileItem item;
    if (item.Probe(file)) {
      const std::int64_t time = item.ModificationTime();
      if (whitelistTime_ && *whitelistTime_ == time) return;
      Log("debug", "Reloading download whitelist file " + file.Path().ToStdString());
      whitelist_.Clear();
      whitelist_.Load(file);
      whitelistTime_ = time;
    } else if (whitelistTime_) {
      Log("debug", "Download whitelist file no longer exists, clearing cached whitelist");
      whitelist_.Clear();
      whitelistTime_.reset();
    }
  } catch (...) {
    Log("critical", "Error loading whitelist file (" + file.Path().ToStdString() + "): " + CurrentExceptionMessage());
  }
}

void ServiceDownloadManager::RequeueAll() {
  for (const auto& target : state_.SuspendedTargets()) Queue(target, 1);
  SetStopping(false);
}

void ServiceDownloadManager::StopAll() {
  SetStopping(true);
  threads_.JoinAll();
  if (plugins_ != nullptr) plugins_->StopAll();
  ProcessCompletions();
  for (const auto& target : queue_) state_.Set(target, DownloadStateValue::Suspended, GetCurrentUniversalTime());
  queue_.clear();
}

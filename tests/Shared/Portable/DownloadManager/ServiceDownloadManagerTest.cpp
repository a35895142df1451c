#include "Shared/Portable/DownloadManager/ServiceDownloadManager.h"

#include "Shared/Portable/DownloadManager/HTTPDownloader.h"
#include "tests/Shared/Portable/DownloadManager/MemoryDownloadStateStore.h"
#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Files/FileItem.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Pipeline/Interruptor.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Zendrel/HTTP/HTTPRequester.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Shared/Portable/Zendrel/HTTP/LoopbackHTTPServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Read(const FileLocation& file) {
  std::ifstream in(file.GetNativePath(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class TestSettings : public DownloadSettingsProvider {
public:
  explicit TestSettings(const TemporaryDirectory& root) : root_(root.Path()) {}

  FileLocation HashStoreDirectory() override { return At("sha1"); }
  FileLocation ActionURLsDirectory() override { return At("ActionURLs"); }
  FileLocation ActiveDownloadsDirectory() override { return At("ActiveDownloads"); }
  FileLocation WhitelistFile() override { return At("DownloadWhitelist.txt"); }
  FileLocation TargetFile(const DownloadRequestTarget& target) override {
    return At("downloads/" + DownloadTargetFileName(target));
  }
  std::uint32_t RetryLimit() override { return retryLimit; }
  std::int64_t RetryDelayMicroseconds() override { return retryDelay; }
  std::int32_t MaxDownloadJobs() override { return maxJobs; }

  FileLocation At(const std::string& relative) const { return FileLocation(UTF8Ref(root_ + "/" + relative)); }

  std::uint32_t retryLimit = 5;
  std::int64_t retryDelay = 3'600'000'000;
  std::int32_t maxJobs = -1;

private:
  std::string root_;
};

class TestCache : public DownloadCache {
public:
  bool IsAvailable(const DownloadRequestTarget& target) override {
    const std::lock_guard hold(lock_);
    for (const auto& hash : target.hashes)
      if (cached_.count(hash.value) != 0) return true;
    return false;
  }
  bool AreAllAvailable(std::uint32_t) override { return true; }
  void VerifyAndStore(const DownloadRequestTarget& target, const std::vector<FileLocation>& files) override {
    const std::lock_guard hold(lock_);
    for (const auto& file : files) stored.push_back(Read(file));
    for (const auto& hash : target.hashes) cached_.insert(hash.value);
  }

  std::vector<std::string> stored;

private:
  std::mutex lock_;
  std::set<std::string> cached_;
};

class RecordingNotifier : public OutgoingNotificationQueue {
public:
  void NotifyActionAvailable(std::uint32_t actionID) override { actions.push_back(actionID); }
  void NotifyHashAvailable(const DownloadHashItem& hash) override { hashes.push_back(hash.value); }

  std::vector<std::uint32_t> actions;
  std::vector<std::string> hashes;
};

// Starts a thread per download that waits until the test finishes it (with a
// result) or the interruptor stops it (then it reports suspended).
class HeldDownloader : public Downloader {
public:
  explicit HeldDownloader(DownloadCompletionReceiver& completions) : completions_(completions) {}

  void Download(const DownloadRequestTarget& target, const FileLocation&, ThreadGroup& threads,
                Interruptor& interruptor) override {
    {
      const std::lock_guard hold(lock_);
      started.push_back(target);
    }
    if (onStart) onStart(target);
    threads.CreateThread([this, target, &interruptor] {
      std::unique_lock hold(lock_);
      for (;;) {
        const auto found = results_.find(target);
        if (found != results_.end()) {
          const std::optional<DownloadError> result = found->second;
          results_.erase(found);
          hold.unlock();
          if (result)
            completions_.ReportFailed(target, *result);
          else
            completions_.ReportSucceeded(target, {});
          return;
        }
        try {
          interruptor.CheckInterrupt();
        } catch (...) {
          hold.unlock();
          completions_.ReportSuspended(target);
          return;
        }
        changed_.wait_for(hold, std::chrono::milliseconds(5));
      }
    });
  }

  // None succeeds.
  void Finish(const DownloadRequestTarget& target, std::optional<DownloadError> result) {
    const std::lock_guard hold(lock_);
    results_[target] = std::move(result);
    changed_.notify_all();
  }
  std::vector<DownloadRequestTarget> Started() {
    const std::lock_guard hold(lock_);
    return started;
  }

  std::function<void(const DownloadRequestTarget&)> onStart;

private:
  DownloadCompletionReceiver& completions_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::map<DownloadRequestTarget, std::optional<DownloadError>> results_;
  std::vector<DownloadRequestTarget> started;
};

// Serves URLs that begin with "plugin:" style prefixes and fails every download.
class FailingPlugins : public DownloadPluginManager {
public:
  explicit FailingPlugins(DownloadCompletionReceiver& completions) : completions_(completions) {}

  bool HasPluginFor(const std::string& url) override { return url.find("/viaplugin/") != std::string::npos; }
  void AddDownload(const DownloadRequestTarget& target, const FileLocation&) override { batch_.push_back(target); }
  void StartBatch() override {
    ++batches;
    for (const auto& target : batch_) completions_.ReportFailed(target, {DownloadError::Generic, "plugin error"});
    batch_.clear();
  }
  void StopAll() override {}

  int batches = 0;

private:
  DownloadCompletionReceiver& completions_;
  std::vector<DownloadRequestTarget> batch_;
};

DownloadRequestTarget Dynamic(const std::string& url, const std::string& hash) {
  return MakeDynamicDownloadTarget(7, {"sha1", hash}, 3, url);
}

class DownloadManagerTest : public ::testing::Test {
protected:
  DownloadManagerTest()
      : writer(new RecordingLogWriter({"critical", "debug"})),
        registration(std::unique_ptr<LogWriter>(writer)),
        settings(root) {
    WriteWhitelist(".*\n");
  }

  void WriteWhitelist(const std::string& text) {
    // A different size and a later time, so every rewrite is seen.
    static std::int64_t stamp = 1'000'000'000'000'000;
    stamp += 1'000'000;
    WriteTestFile(root.Join("DownloadWhitelist.txt"), text);
    FileItem item(settings.WhitelistFile());
    item.SetModificationTime(stamp);
  }

  ServiceDownloadManager& Manager() {
    if (!manager) {
      manager = std::make_unique<ServiceDownloadManager>(settings, cache, notifier, stop, true, state);
      held = std::make_unique<HeldDownloader>(*manager);
      manager->SetDownloader(held.get());
    }
    return *manager;
  }

  DownloadStateValue StateOf(const DownloadRequestTarget& target) {
    const auto record = state.Get(target);
    EXPECT_TRUE(record.has_value()) << DescribeDownload(target);
    return record ? record->state : DownloadStateValue::New;
  }

  // Passes until nothing is in progress; bounded.
  void RunUntilIdle() {
    for (int i = 0; i < 500; ++i) {
      Manager().DoWork();
      if (Manager().GetInProgressCount() == 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "downloads did not finish";
  }

  // Passes until the downloader has started `count` transfers; bounded.
  void RunUntilStarted(std::size_t count) {
    for (int i = 0; i < 500 && held->Started().size() < count; ++i) {
      Manager().DoWork();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  std::size_t CountLogged(const std::string& text) {
    std::size_t count = 0;
    for (const auto& line : writer->Formatted())
      if (line.find(text) != std::string::npos) ++count;
    return count;
  }

  RecordingLogWriter* writer;  // owned by the registration
  LoggingThreadScope loggingThread;
  LogWriterRegistration registration;
  TemporaryDirectory root;
  TestSettings settings;
  TestCache cache;
  RecordingNotifier notifier;
  Event stop;
  MemoryDownloadStateStore state;
  // The manager goes first: it stops and joins the transfers the downloader runs.
  std::unique_ptr<HeldDownloader> held;
  std::unique_ptr<ServiceDownloadManager> manager;
};

TEST_F(DownloadManagerTest, DownloadsFromLoopbackIntoTheCacheAndNotifiesOnce) {
  LoopbackHTTPServer server;
  server.Serve({{"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc"},
                {"HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1/x\r\nContent-Length: 0\r\n\r\n"}});
  ServiceDownloadManager& downloads = Manager();
  HTTPRequester requester;
  HTTPDownloader downloader(downloads, requester, HTTPRequestOptions());
  downloads.SetDownloader(&downloader);

  const auto fetched = Dynamic(server.URL("/file.bin"), "aa");
  const auto sameHash = Dynamic(server.URL("/copy.bin"), "aa");
  const auto redirected = Dynamic(server.URL("/moved.bin"), "bb");
  const auto notHTTP = Dynamic("file:///etc/passwd", "cc");
  downloads.AddRequests({fetched, sameHash});
  RunUntilIdle();
  downloads.AddRequests({redirected, notHTTP});
  RunUntilIdle();
  server.Stop();

  EXPECT_EQ(cache.stored, std::vector<std::string>{"abc"});
  EXPECT_EQ(StateOf(fetched), DownloadStateValue::Completed);
  EXPECT_EQ(StateOf(sameHash), DownloadStateValue::Completed) << "found in the cache";
  EXPECT_EQ(notifier.hashes, std::vector<std::string>{"aa"}) << "one message for one hash within 600 s";
  EXPECT_EQ(StateOf(redirected), DownloadStateValue::Failed) << "redirects lead only to http and https";
  EXPECT_EQ(StateOf(notHTTP), DownloadStateValue::Failed);
  EXPECT_NE(state.Get(notHTTP)->error.text.find("Only http and https"), std::string::npos);
  EXPECT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(settings.TargetFile(fetched).GetAttributes(), INVALID_FILE_ATTRIBUTES) << "the received file is gone";
}

TEST_F(DownloadManagerTest, TheWhitelistMatchesWholeURLsAndSkipsBadLines) {
  WriteWhitelist("https://good\\.example/.*\n([\nfile\\.bin\n");
  ServiceDownloadManager& downloads = Manager();
  const auto passes = Dynamic("https://good.example/a/file.bin", "01");
  const auto partial = Dynamic("https://other.example/file.bin", "02");
  const auto indexed = MakeIndexedDownloadTarget(7, 1, "https://other.example/i.bin", DownloadHashItem{"sha1", "03"}, 3);
  downloads.AddRequests({passes, partial, indexed});
  RunUntilStarted(2);
  EXPECT_EQ(CountLogged("Discarding bad regex in DownloadWhitelist (line 2): (["), 1u);
  EXPECT_EQ(StateOf(passes), DownloadStateValue::Downloading);
  EXPECT_EQ(StateOf(indexed), DownloadStateValue::Downloading) << "indexed targets are not checked";
  ASSERT_EQ(StateOf(partial), DownloadStateValue::Failed) << "a match inside the URL is not enough";
  EXPECT_EQ(state.Get(partial)->error,
            (DownloadError{DownloadError::DownloadWhitelistFailure,
                           "The requested URL does not pass this deployment's download whitelist."}));

  // Without the file nothing passes any more.
  std::filesystem::remove(root.Join("DownloadWhitelist.txt"));
  downloads.DoWork();
  const auto later = Dynamic("https://good.example/b.bin", "04");
  downloads.AddForcedRequests({later}, 0);
  downloads.DoWork();
  EXPECT_EQ(StateOf(later), DownloadStateValue::Failed);
  EXPECT_EQ(CountLogged("Download whitelist file no longer exists, clearing cached whitelist"), 1u);
}

TEST_F(DownloadManagerTest, TheJobLimitAndRunningURLsKeepTargetsQueuedInOrder) {
  settings.maxJobs = 2;
  ServiceDownloadManager& downloads = Manager();
  std::vector<DownloadRequestTarget> targets;
  for (int i = 0; i < 5; ++i) targets.push_back(Dynamic("http://h/f" + std::to_string(i), "h" + std::to_string(i)));
  const auto sameURL = Dynamic("http://h/f0", "other");
  targets.push_back(sameURL);
  downloads.AddRequests(targets);
  downloads.DoWork();
  ASSERT_EQ(held->Started().size(), 2u);
  EXPECT_EQ(held->Started()[0], targets[0]);
  EXPECT_EQ(held->Started()[1], targets[1]);
  for (std::size_t i = 2; i < targets.size(); ++i) EXPECT_EQ(StateOf(targets[i]), DownloadStateValue::Queued);

  settings.maxJobs = 3;
  downloads.DoWork();
  ASSERT_EQ(held->Started().size(), 3u);
  EXPECT_EQ(held->Started()[2], targets[2]);

  settings.maxJobs = -1;
  downloads.DoWork();
  EXPECT_EQ(held->Started().size(), 5u);
  EXPECT_EQ(StateOf(sameURL), DownloadStateValue::Queued) << "its URL is being downloaded";
  held->Finish(targets[0], std::nullopt);
  RunUntilStarted(6);
  EXPECT_EQ(held->Started().back(), sameURL);

  settings.maxJobs = 0;
  const auto blocked = Dynamic("http://h/blocked", "zz");
  downloads.AddRequests({blocked});
  downloads.DoWork();
  EXPECT_EQ(StateOf(blocked), DownloadStateValue::Queued) << "a limit of 0 starts nothing";
  downloads.StopAll();
}

TEST_F(DownloadManagerTest, FailedTargetsWaitForTheRetryDelayUnlessForced) {
  ServiceDownloadManager& downloads = Manager();
  const auto target = Dynamic("http://h/retry", "r1");
  state.Put(target, {DownloadStateValue::Failed, GetCurrentUniversalTime(), {}, 3});
  downloads.AddRequests({target});
  downloads.DoWork();
  EXPECT_EQ(StateOf(target), DownloadStateValue::Failed) << "the retry delay has not passed";
  EXPECT_TRUE(held->Started().empty());

  downloads.AddForcedRequests({target}, 1);
  downloads.DoWork();
  EXPECT_EQ(StateOf(target), DownloadStateValue::Downloading);
  EXPECT_EQ(state.Get(target)->retryCount, 0u);
  held->Finish(target, DownloadError{DownloadError::Generic, "broken"});
  RunUntilIdle();
  EXPECT_EQ(StateOf(target), DownloadStateValue::Failed);

  // Once the delay has passed the failed download is retried on its own,
  // with its retry number in the log, until the limit.
  settings.retryDelay = 0;
  settings.retryLimit = 1;
  downloads.DoWork();
  EXPECT_EQ(held->Started().size(), 2u);
  EXPECT_EQ(CountLogged("Queueing download (retry #1): {" + DescribeDownload(target) + "}"), 1u);
  held->Finish(target, DownloadError{DownloadError::Generic, "broken again"});
  RunUntilIdle();
  downloads.DoWork();
  EXPECT_EQ(held->Started().size(), 2u) << "the retry limit is reached";
}

TEST_F(DownloadManagerTest, APluginFailureFallsBackToADirectDownloadAndKeepsThePluginError) {
  ServiceDownloadManager& downloads = Manager();
  FailingPlugins plugins(downloads);
  downloads.SetPluginManager(&plugins);
  const auto target = Dynamic("http://h/viaplugin/x.bin", "p1");
  downloads.AddRequests({target});
  // The plug-in fails as its batch starts; the same pass falls back.
  downloads.DoWork();
  EXPECT_EQ(plugins.batches, 1);
  ASSERT_EQ(held->Started().size(), 1u);
  EXPECT_EQ(CountLogged("Attempting download without plugin"), 1u);
  held->Finish(target, DownloadError{DownloadError::Generic, "direct error"});
  RunUntilIdle();
  ASSERT_EQ(StateOf(target), DownloadStateValue::Failed);
  EXPECT_EQ(state.Get(target)->error.text, "plugin error");
}

TEST_F(DownloadManagerTest, ACompletionWithoutAStateOnlyRemovesItsFile) {
  ServiceDownloadManager& downloads = Manager();
  const auto target = Dynamic("http://h/gone", "g1");
  downloads.AddRequests({target});
  downloads.DoWork();
  settings.TargetFile(target).GetParent().CreateDirectories();
  WriteTestFile(settings.TargetFile(target).GetNativePath(), "partial");
  state.DeleteAll();
  held->Finish(target, std::nullopt);
  RunUntilIdle();
  EXPECT_FALSE(state.Get(target).has_value());
  EXPECT_EQ(settings.TargetFile(target).GetAttributes(), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(cache.stored.empty());
}

TEST_F(DownloadManagerTest, AStopInTheMiddleLeavesEveryTargetToBeRequeued) {
  settings.maxJobs = 1;
  ServiceDownloadManager& downloads = Manager();
  // The stop arrives while the queue is being walked.
  held->onStart = [this](const DownloadRequestTarget&) { stop.Set(); };
  const auto first = Dynamic("http://h/s1", "s1");
  const auto second = Dynamic("http://h/s2", "s2");
  const auto third = Dynamic("http://h/s3", "s3");
  downloads.AddRequests({first, second, third});
  downloads.DoWork();
  ASSERT_EQ(held->Started().size(), 1u);
  downloads.StopAll();
  for (const auto& target : {first, second, third})
    EXPECT_EQ(StateOf(target), DownloadStateValue::Suspended) << DescribeDownload(target);
  EXPECT_EQ(downloads.GetInProgressCount(), 0u);

  // The next start queues them all again.
  stop.Reset();
  held->onStart = nullptr;
  settings.maxJobs = -1;
  downloads.RequeueAll();
  downloads.DoWork();
  EXPECT_EQ(held->Started().size(), 4u);
  for (const auto& target : {first, second, third}) EXPECT_EQ(StateOf(target), DownloadStateValue::Downloading);
  downloads.StopAll();
}

TEST_F(DownloadManagerTest, AResetStopsClearsAndSignals) {
  ServiceDownloadManager& downloads = Manager();
  const auto running = Dynamic("http://h/r1", "r1");
  downloads.AddRequests({running});
  downloads.DoWork();
  Event done;
  downloads.RequestReset(done);
  downloads.DoWork();
  EXPECT_TRUE(done.Wait(0));
  EXPECT_FALSE(state.Get(running).has_value());
  EXPECT_EQ(downloads.GetInProgressCount(), 0u);
  const auto after = Dynamic("http://h/r2", "r2");
  downloads.AddRequests({after});
  downloads.DoWork();
  EXPECT_EQ(StateOf(after), DownloadStateValue::Downloading) << "the manager works again after a reset";
  downloads.StopAll();
}

TEST_F(DownloadManagerTest, SignalsIdlenessAtTheEndOfAPassWithNothingQueuedOrRunning) {
  ServiceDownloadManager& downloads = Manager();
  Event idle;
  downloads.SignalWhenIdle(idle);
  EXPECT_FALSE(idle.Wait(0)) << "only a pass finds the manager idle";
  downloads.DoWork();
  EXPECT_TRUE(idle.Wait(0)) << "an idle manager sets it in its next pass";

  // Queued behind a job limit of 0, then running, then done.
  settings.maxJobs = 0;
  const auto target = Dynamic("http://h/busy", "b1");
  downloads.AddRequests({target});
  Event later;
  downloads.SignalWhenIdle(later);
  downloads.DoWork();
  EXPECT_FALSE(later.Wait(0)) << "a download is queued";
  settings.maxJobs = -1;
  downloads.DoWork();
  ASSERT_EQ(held->Started().size(), 1u);
  EXPECT_FALSE(later.Wait(0)) << "a download is running";
  held->Finish(target, std::nullopt);
  RunUntilIdle();
  EXPECT_TRUE(later.Wait(0));
  EXPECT_EQ(StateOf(target), DownloadStateValue::Completed);

  // An event taken back is never set, and each event is set once.
  Event withdrawn;
  downloads.SignalWhenIdle(withdrawn);
  downloads.CancelIdleSignal(withdrawn);
  later.Reset();
  downloads.DoWork();
  EXPECT_FALSE(withdrawn.Wait(0));
  EXPECT_FALSE(later.Wait(0));
}

TEST_F(DownloadManagerTest, AURLRequestQueuesTheDownloadsItLists) {
  ServiceDownloadManager& downloads = Manager();
  const auto request = MakeURLRequestTarget(12);
  downloads.AddRequests({request});
  downloads.DoWork();
  ASSERT_EQ(held->Started().size(), 1u);
  settings.TargetFile(request).GetParent().CreateDirectories();
  WriteTestFile(settings.TargetFile(request).GetNativePath(),
                "+\r\n12\r\nhttp://h/one\r\nsize:3\r\nsha1:abababababababababababababababababababab\r\nhttp://h/two\r\nsha1:null\r\n");
  held->Finish(request, std::nullopt);
  for (int i = 0; i < 500 && held->Started().size() < 3; ++i) {
    downloads.DoWork();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(StateOf(request), DownloadStateValue::Completed);
  ASSERT_EQ(held->Started().size(), 3u);
  EXPECT_EQ(held->Started()[1],
            MakeIndexedDownloadTarget(12, 1, "http://h/one", DownloadHashItem{"sha1", "abababababababababababababababababababab"}, 3));
  EXPECT_EQ(state.IndexedDownloads(12).size(), 2u);
  downloads.StopAll();
}

TEST_F(DownloadManagerTest, ObsoleteRecordsAreDeletedOnce) {
  ServiceDownloadManager& downloads = Manager();
  const auto old = Dynamic("http://h/old", "o1");
  state.Put(old, {DownloadStateValue::Completed, 1, {}, 0});
  downloads.SetObsoleteCutoff(GetCurrentUniversalTime());
  downloads.DoWork();
  EXPECT_FALSE(state.Get(old).has_value());
}

class RecordingUpstream : public UpstreamDownloadRequester {
public:
  void Submit(const std::set<DownloadRequestTarget>& targets, ThreadGroup&, Interruptor&) override {
    batches.push_back(targets);
  }
  std::vector<std::set<DownloadRequestTarget>> batches;
};

TEST_F(DownloadManagerTest, ForwardingModePassesRequestsUpstreamInOneBatch) {
  ServiceDownloadManager forwarding(settings, cache, notifier, stop, false, state);
  RecordingUpstream upstream;
  forwarding.SetUpstreamRequester(&upstream);
  const auto fresh = Dynamic("http://h/u1", "u1");
  const auto completed = Dynamic("http://h/u2", "u2");
  const auto recentFailure = Dynamic("http://h/u3", "u3");
  const auto running = Dynamic("http://h/u4", "u4");
  state.Put(completed, {DownloadStateValue::Completed, 1, {}, 0});
  state.Put(recentFailure, {DownloadStateValue::Failed, GetCurrentUniversalTime(), {}, 0});
  state.Put(running, {DownloadStateValue::Downloading, 1, {}, 0});
  forwarding.AddRequests({fresh, completed, recentFailure, running});
  forwarding.DoWork();
  ASSERT_EQ(upstream.batches.size(), 1u);
  EXPECT_EQ(upstream.batches[0], (std::set<DownloadRequestTarget>{fresh, completed}));
  EXPECT_EQ(StateOf(fresh), DownloadStateValue::RequestSubmitted);
  EXPECT_EQ(StateOf(recentFailure), DownloadStateValue::Failed);
  EXPECT_EQ(StateOf(running), DownloadStateValue::Downloading);
}

}  // namespace

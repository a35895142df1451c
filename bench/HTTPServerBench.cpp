// A small HTTP load driver on libcurl's multi interface. It keeps a fixed
// number of keep-alive connections busy with GET requests of one URL for a
// fixed time, each connection sending its next request as soon as the last
// answer is in, and prints one line: requests per second and latency
// percentiles of the requests completed after the warm-up, and the body bytes
// per second received after it (parts of unfinished responses included).
//
//   HTTPServerBench --url URL [--connections N] [--threads T] [--duration S]
//                   [--warmup S] [--cacert FILE] [--expect-bytes N] [--label TEXT]
//
// The connections are shared out over T threads, each with a multi handle of
// its own that may open no more connections than it has requests in flight, so
// every request after the first of a connection reuses it.

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  std::string url;
  std::string caCertificate;
  std::string label = "-";
  int connections = 1;
  int threads = 0;
  double duration = 3.0;
  double warmup = 0.5;
  long long expectBytes = -1;
};

struct Transfer {
  CURL* easy = nullptr;
  Clock::time_point start;
  std::uint64_t bytes = 0;
  // The body bytes of every transfer of the thread, so that throughput counts
  // the parts of long downloads that do not finish in the measured time.
  std::uint64_t* received = nullptr;
};

struct Tally {
  std::vector<std::uint32_t> latencies;  // microseconds
  std::uint64_t bodyBytes = 0;  // received in the measured time, finished or not
  std::uint64_t errors = 0;
  std::uint64_t connects = 0;
  std::string firstError;
};

std::size_t CountBody(char*, std::size_t size, std::size_t count, void* transfer) {
  static_cast<Transfer*>(transfer)->bytes += size * count;
  *static_cast<Transfer*>(transfer)->received += size * count;
  return size * count;
}

// Runs `connections` transfers back to back until `end`; counts those that
// finish between `measureFrom` and `end`.
void Drive(const Options& options, int connections, Clock::time_point measureFrom, Clock::time_point end,
           Tally& tally) {
  CURLM* const multi = curl_multi_init();
  curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(connections));
  curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, static_cast<long>(connections));
  std::vector<Transfer> transfers(static_cast<std::size_t>(connections));
  std::uint64_t received = 0;
  std::uint64_t receivedBeforeMeasuring = 0;
  bool measuring = false;
  for (Transfer& transfer : transfers) {
    transfer.received = &received;
    transfer.easy = curl_easy_init();
    curl_easy_setopt(transfer.easy, CURLOPT_URL, options.url.c_str());
    curl_easy_setopt(transfer.easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(transfer.easy, CURLOPT_WRITEFUNCTION, CountBody);
    curl_easy_setopt(transfer.easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(transfer.easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(transfer.easy, CURLOPT_BUFFERSIZE, 256L * 1024);
    curl_easy_setopt(transfer.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(transfer.easy, CURLOPT_TIMEOUT, 60L);
    if (!options.caCertificate.empty()) curl_easy_setopt(transfer.easy, CURLOPT_CAINFO, options.caCertificate.c_str());
    transfer.start = Clock::now();
    curl_multi_add_handle(multi, transfer.easy);
  }

  tally.latencies.reserve(1 << 16);
  for (;;) {
    int running = 0;
    curl_multi_perform(multi, &running);
    const Clock::time_point now = Clock::now();
    if (now >= end) break;
    if (!measuring && now >= measureFrom) {
      measuring = true;
      receivedBeforeMeasuring = received;
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      const CURLcode result = message->data.result;
      long status = 0;
      long connects = 0;
      curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
      curl_easy_getinfo(transfer->easy, CURLINFO_NUM_CONNECTS, &connects);
      curl_multi_remove_handle(multi, transfer->easy);
      tally.connects += static_cast<std::uint64_t>(connects);
      const bool good = result == CURLE_OK && status == 200 &&
                        (options.expectBytes < 0 || transfer->bytes == static_cast<std::uint64_t>(options.expectBytes));
      if (!good) {
        ++tally.errors;
        if (tally.firstError.empty())
          tally.firstError = std::string(curl_easy_strerror(result)) + ", status " + std::to_string(status) +
                             ", " + std::to_string(transfer->bytes) + " bytes";
      } else if (now >= measureFrom) {
        tally.latencies.push_back(static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(now - transfer->start).count()));
      }
      transfer->bytes = 0;
      transfer->start = now;
      curl_multi_add_handle(multi, transfer->easy);
    }
    curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  }
  tally.bodyBytes = measuring ? received - receivedBeforeMeasuring : 0;
  for (Transfer& transfer : transfers) {
    curl_multi_remove_handle(multi, transfer.easy);
    curl_easy_cleanup(transfer.easy);
  }
  curl_multi_cleanup(multi);
}

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: HTTPServerBench --url URL [--connections N] [--threads T] [--duration S] [--warmup S]\n"
               "                       [--cacert FILE] [--expect-bytes N] [--label TEXT]\n");
  std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) Usage();
    const char* value = argv[++i];
    if (option == "--url")
      options.url = value;
    else if (option == "--connections")
      options.connections = std::atoi(value);
    else if (option == "--threads")
      options.threads = std::atoi(value);
    else if (option == "--duration")
      options.duration = std::atof(value);
    else if (option == "--warmup")
      options.warmup = std::atof(value);
    else if (option == "--cacert")
      options.caCertificate = value;
    else if (option == "--expect-bytes")
      options.expectBytes = std::atoll(value);
    else if (option == "--label")
      options.label = value;
    else
      Usage();
  }
  if (options.url.empty() || options.connections < 1 || options.duration <= 0 || options.warmup < 0) Usage();
  if (options.threads < 1) options.threads = std::min(options.connections, 8);
  options.threads = std::min(options.threads, options.connections);
  return options;
}

std::uint32_t Percentile(const std::vector<std::uint32_t>& sorted, double fraction) {
  if (sorted.empty()) return 0;
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(index, sorted.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  curl_global_init(CURL_GLOBAL_ALL);
  const Clock::time_point start = Clock::now();
  const auto measureFrom = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.warmup));
  const auto end = measureFrom + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.duration));

  std::vector<Tally> tallies(static_cast<std::size_t>(options.threads));
  std::vector<std::thread> threads;
  for (int i = 0; i < options.threads; ++i) {
    const int share = options.connections / options.threads + (i < options.connections % options.threads ? 1 : 0);
    threads.emplace_back(Drive, std::cref(options), share, measureFrom, end, std::ref(tallies[static_cast<std::size_t>(i)]));
  }
  for (std::thread& thread : threads) thread.join();
  curl_global_cleanup();

  Tally all;
  for (Tally& tally : tallies) {
    all.latencies.insert(all.latencies.end(), tally.latencies.begin(), tally.latencies.end());
    all.bodyBytes += tally.bodyBytes;
    all.errors += tally.errors;
    all.connects += tally.connects;
    if (all.firstError.empty()) all.firstError = tally.firstError;
  }
  std::sort(all.latencies.begin(), all.latencies.end());
  const double seconds = options.duration;
  std::printf("%s connections=%d threads=%d requests=%zu rps=%.0f MiBps=%.1f p50_us=%u p99_us=%u max_us=%u "
              "errors=%llu connects=%llu\n",
              options.label.c_str(), options.connections, options.threads, all.latencies.size(),
              static_cast<double>(all.latencies.size()) / seconds,
              static_cast<double>(all.bodyBytes) / seconds / (1024.0 * 1024.0), Percentile(all.latencies, 0.50),
              Percentile(all.latencies, 0.99), all.latencies.empty() ? 0u : all.latencies.back(),
              static_cast<unsigned long long>(all.errors), static_cast<unsigned long long>(all.connects));
  if (!all.firstError.empty()) std::fprintf(stderr, "%s: first error: %s\n", options.label.c_str(), all.firstError.c_str());
  return all.errors == 0 && !all.latencies.empty() ? 0 : 1;
}

// The files an action downloads, one numbered request per download, as the
// server fetches them ahead of the clients. Numbers run from 1 in the order
// the requests were added; Clear starts them again.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct DownloadRequest {
  std::string url;
  std::string size;  // "size:N", "size:null" or a bare numeral, as the script gave it
  std::string hash;  // "algorithm:digest"; empty when the download is not checked
  std::string name;  // empty when the script names none
  bool active = false;  // lies in a branch that runs when every condition holds
  std::uint32_t number = 0;
};

class DownloadList {
public:
  void Clear();
  // Raises IllegalFileName when the name cannot be a file name.
  void AddRequest(UTF8Ref url, UTF8Ref size, UTF8Ref hash, UTF8Ref name, bool active);
  void MarkComplete() noexcept { complete_ = true; }

  bool IsComplete() const noexcept { return complete_; }
  std::size_t Count() const noexcept { return requests_.size(); }
  const std::vector<DownloadRequest>& Requests() const noexcept { return requests_; }

private:
  std::vector<DownloadRequest> requests_;
  std::uint32_t nextNumber_ = 1;
  bool complete_ = false;
};

// Whether an unrecognised command line may be passed over: always when no set
// of command words is given, else when the line, leading whitespace removed,
// begins with one of the words (exact bytes).
bool IsToleratedUnknownCommand(const std::set<std::string>* words, UTF8Ref line);

// A DataReceiver that digests one stream with several algorithms at once, so
// the stream is read only once however many digests are wanted, and answers
// by algorithm. SetAlgorithms between streams replaces the receivers; after
// a failure inside the set the caller discards it.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashReceiver.h"

#include <map>
#include <memory>
#include <set>

class FileLocation;

class HashSet : public DataReceiver {
public:
  HashSet() = default;

  // One new receiver per NID; the earlier receivers are dropped. A NID
  // outside the six fails at Start with NewDigestBIOFailed.
  void SetAlgorithms(const std::set<int>& algorithms);
  const std::set<int>& Algorithms() const noexcept { return algorithms_; }

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

  // Null when the set does not compute that algorithm.
  OpenSSLHashReceiver* Find(int nid) const noexcept;

private:
  std::set<int> algorithms_;
  std::map<int, std::unique_ptr<OpenSSLHashReceiver>> receivers_;
};

// SetAlgorithms on the set, then the whole file through it. The file layer's
// errors pass through.
void HashFile(const FileLocation& location, const std::set<int>& algorithms, HashSet& set);

#include "Shared/Portable/Zendrel/OpenSSL/HashSet.h"

#include "Shared/Portable/Files/FileReader.h"
#include "Shared/Portable/Files/FileReadingPath.h"

void HashSet::SetAlgorithms(const std::set<int>& algorithms) {
  std::map<int, std::unique_ptr<OpenSSLHashReceiver>> receivers;
  for (const int nid : algorithms) receivers.emplace(nid, std::make_unique<OpenSSLHashReceiver>(nid));
  receivers_ = std::move(receivers);
  algorithms_ = algorithms;
}

void HashSet::Start() {
  for (auto& [nid, receiver] : receivers_) receiver->Start();
}

void HashSet::Receive(ConstData range) {
  for (auto& [nid, receiver] : receivers_) receiver->Receive(range);
}

void HashSet::End() {
  for (auto& [nid, receiver] : receivers_) receiver->End();
}

OpenSSLHashReceiver* HashSet::Find(int nid) const noexcept {
  const auto found = receivers_.find(nid);
  return found == receivers_.end() ? nullptr : found->second.get();
}

void HashFile(const FileLocation& location, const std::set<int>& algorithms, HashSet& set) {
  set.SetAlgorithms(algorithms);
  WindowsPlatform::FileReadingPath path(location);
  FileReader reader(path);
  DataReader::CopyTo(reader, set);
}

// Reads a comma-separated list of digest algorithm names (a "micalg" value)
// into a set of algorithm identifiers. Blanks and control bytes are dropped
// wherever they stand; unknown and empty names add nothing; a name of more
// than 20 characters raises DataOverflow.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <cstddef>
#include <set>

class HashAlgorithmReceiver : public DataReceiver {
public:
  static constexpr std::size_t NameCapacity = 20;

  // The set is not owned; Start empties it.
  explicit HashAlgorithmReceiver(std::set<int>& target) noexcept : target_(&target) {}

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  void FinishName();

  std::set<int>* target_;
  char name_[NameCapacity] = {};
  std::size_t length_ = 0;
};

// Data filters that lower or raise the ASCII letters of the bytes passing
// through and copy every other byte unchanged. They keep no state, so one
// shared instance of each (Instance) serves every caller and every thread.
#pragma once

#include "Shared/Portable/Codecs/DataFilter.h"

namespace Ascii {

class CaseLoweringFilter : public DataFilter {
public:
  // Maps as many bytes as both ranges allow; never fails.
  void Filter(ConstData& input, MutableData& output) override;
  static CaseLoweringFilter& Instance() noexcept;
};

class CaseRaisingFilter : public DataFilter {
public:
  void Filter(ConstData& input, MutableData& output) override;
  static CaseRaisingFilter& Instance() noexcept;
};

}  // namespace Ascii

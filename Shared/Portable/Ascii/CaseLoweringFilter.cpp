#include "Shared/Portable/Ascii/CaseLoweringFilter.h"

#include "Shared/Portable/Ascii/CaseFolding.h"

namespace {

void MapThrough(const CaseTable& table, ConstData& input, MutableData& output) noexcept {
  while (input.begin < input.end && output.begin < output.end) *output.begin++ = table[*input.begin++];
}

}  // namespace

namespace Ascii {

void CaseLoweringFilter::Filter(ConstData& input, MutableData& output) { MapThrough(LowerCaseTable(), input, output); }

CaseLoweringFilter& CaseLoweringFilter::Instance() noexcept {
  static CaseLoweringFilter instance;
  return instance;
}

void CaseRaisingFilter::Filter(ConstData& input, MutableData& output) { MapThrough(UpperCaseTable(), input, output); }

CaseRaisingFilter& CaseRaisingFilter::Instance() noexcept {
  static CaseRaisingFilter instance;
  return instance;
}

}  // namespace Ascii

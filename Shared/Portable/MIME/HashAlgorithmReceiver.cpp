#include "Shared/Portable/MIME/HashAlgorithmReceiver.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/Text/TextExceptions.h"

void HashAlgorithmReceiver::Start() {
  length_ = 0;
  target_->clear();
}

void HashAlgorithmReceiver::FinishName() {
  const int nid = HashAlgorithmFromMicalg(UTF8Ref(name_, name_ + length_));
  if (nid != HashAlgorithms::None) target_->insert(nid);
  length_ = 0;
}

void HashAlgorithmReceiver::Receive(ConstData range) {
  const CaseTable& lower = LowerCaseTable();
  for (const std::uint8_t* p = range.begin; p < range.end; ++p) {
    if (*p == ',') {
      FinishName();
    } else if (*p > ' ') {
      if (length_ == NameCapacity) throw DataOverflow();
      name_[length_++] = static_cast<char>(lower[*p]);
    }
  }
}

void HashAlgorithmReceiver::End() { FinishName(); }

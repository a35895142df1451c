#include "Shared/Portable/FileLists/FileListValueCollectors.h"

#include <algorithm>

void CappedTextCollector::Start() { target_->clear(); }

void CappedTextCollector::Receive(ConstData range) {
  const std::size_t room = capacity_ - std::min(capacity_, target_->size());
  target_->append(range.View().substr(0, room));
}

void HeaderTextCollector::End() {
  decoder_.End();
  *target_ = CopiedUString<UTF8>(transcoder_.Text().Ref());
}

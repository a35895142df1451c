#include "Shared/Portable/FileLists/FileListValueCollectors.h"

#include <algorithm>

void CappedTextCollector::Start() { target_->clear(); }

void CappedTextCollector::Receive(ConstData range) {
  const std::size_t room = capacity_ - std::min(capacity_, target_->size());
  target_->append(range.View().substr(0, room));
}

// A list is read on machines other than the one that wrote it, so text
// without a label cannot be read in the local code page.
HeaderTextCollector::HeaderTextCollector() : transcoder_(IANANamedTextEncoding(UTF8Ref("iso-8859-1"))) {
  decoder_.SetTarget(transcoder_);
}

void HeaderTextCollector::End() {
  decoder_.End();
  *target_ = CopiedUString<UTF8>(transcoder_.Text().Ref());
}

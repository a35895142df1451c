#include "Shared/Portable/MIME/RFC822SplitterFactory.h"

LineReceiver& RFC822SplitterFactory::MakeSplitter(MessageReceiver& partReceiver, const ContentTypeReceiver&) {
  return makers_.emplace_back(partReceiver);
}

void RFC822SplitterFactory::ReleaseSplitter(LineReceiver& splitter) {
  if (makers_.empty() || static_cast<LineReceiver*>(&makers_.back()) != &splitter) return;
  makers_.pop_back();
}

#include "Shared/Portable/MIME/DigestSplitterFactory.h"

#include "Shared/Portable/MIME/ContentTypeReceiver.h"

LineReceiver& DigestSplitterFactory::MakeSplitter(MessageReceiver& partReceiver,
                                                  const ContentTypeReceiver& contentType) {
  MessageMaker& maker = makers_.emplace_back(partReceiver);
  MultipartSplitter& splitter = splitters_.emplace_back();
  splitter.Set(maker, contentType.Boundary());
  return splitter;
}

void DigestSplitterFactory::ReleaseSplitter(LineReceiver& splitter) {
  if (splitters_.empty() || static_cast<LineReceiver*>(&splitters_.back()) != &splitter) return;
  splitters_.pop_back();
  makers_.pop_back();
}

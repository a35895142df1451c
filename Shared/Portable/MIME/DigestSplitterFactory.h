// Splits multipart bodies (a multipart/digest above all) at the boundary their
// Content-Type names: each part reaches the part receiver as a message of its
// own. Splitters are kept in stacks and must be released newest first.
#pragma once

#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/MIME/MessageSplitterFactory.h"
#include "Shared/Portable/MIME/MultipartSplitter.h"

#include <deque>

class DigestSplitterFactory : public MessageSplitterFactory {
public:
  DigestSplitterFactory() = default;
  // The splitters point at the pooled makers.
  DigestSplitterFactory(const DigestSplitterFactory&) = delete;
  DigestSplitterFactory& operator=(const DigestSplitterFactory&) = delete;

  LineReceiver& MakeSplitter(MessageReceiver& partReceiver, const ContentTypeReceiver& contentType) override;
  // Destroys the splitter and the message maker behind it.
  void ReleaseSplitter(LineReceiver& splitter) override;

private:
  // Elements never move while others are added or the newest removed.
  std::deque<MessageMaker> makers_;
  std::deque<MultipartSplitter> splitters_;
};

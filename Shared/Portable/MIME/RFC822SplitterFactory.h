// Reads the body of a message/rfc822 part as the nested message it is: the
// splitter is a message maker aimed at the part receiver. Splitters are kept
// in a stack and must be released newest first.
#pragma once

#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/MIME/MessageSplitterFactory.h"

#include <deque>

class RFC822SplitterFactory : public MessageSplitterFactory {
public:
  RFC822SplitterFactory() = default;
  RFC822SplitterFactory(const RFC822SplitterFactory&) = delete;
  RFC822SplitterFactory& operator=(const RFC822SplitterFactory&) = delete;

  // The content type is not needed.
  LineReceiver& MakeSplitter(MessageReceiver& partReceiver, const ContentTypeReceiver& contentType) override;
  void ReleaseSplitter(LineReceiver& splitter) override;

private:
  // Elements never move while others are added or the newest removed.
  std::deque<MessageMaker> makers_;
};

// Makes the line receivers that split the body of a message part into nested
// parts, each of which reaches the part receiver as a message. Splitters are
// made and released in stack order: release the newest first.
#pragma once

class ContentTypeReceiver;
class LineReceiver;
class MessageReceiver;

class MessageSplitterFactory {
public:
  // The receiver of the body's lines. The content type is the part's own (its
  // parameters, the boundary for one, are read here); nested parts go to the
  // part receiver as messages. The splitter stays valid until released.
  virtual LineReceiver& MakeSplitter(MessageReceiver& partReceiver, const ContentTypeReceiver& contentType) = 0;
  // Destroys the splitter when it is the newest one made; otherwise does
  // nothing.
  virtual void ReleaseSplitter(LineReceiver& splitter) = 0;
  virtual ~MessageSplitterFactory() = default;
};

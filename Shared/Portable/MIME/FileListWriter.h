// Writes a file list as a "multipart/x-directory2" MIME document onto a
// MessageReceiver (normally a MessageWriter whose lines are joined by CR LF):
// the document's header fields, then one part per entry holding the entry's
// fields. Names and URLs are written in the file list's character set; an
// entry that cannot be converted keeps an empty part and is logged.
#pragma once

#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/MIME/FileListReceiver.h"
#include "Shared/Portable/MIME/MultipartWriter.h"

class MessageReceiver;
class MultipartReceiver;

class FileListWriter : public FileListReceiver {
public:
  // The output is not owned.
  FileListWriter(MessageReceiver& output, const IANANamedTextEncoding& characterSet);

  // Starts the message, writes its header fields and opens the multipart body.
  void ReceiveHeaders(const FileListHeaderSet& headers) override;
  // Writes one part for the entry.
  void ReceiveEntry(const FileListEntry& entry) override;
  // Closes the multipart body and ends the message.
  void End() override;

  // The boundary of the body, as the Content-Type field names it.
  ConstData Boundary() const noexcept { return multipartWriter_.Boundary(); }

private:
  MessageReceiver* output_;
  MultipartReceiver* body_ = nullptr;
  MultipartWriter multipartWriter_;
  IANANamedTextEncoding characterSet_;
};

// Test support: a FileListReceiver that keeps what it is given, and the
// parsing of a document text through the line and message makers.
#pragma once

#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/FileListReceiver.h"
#include "Shared/Portable/MIME/MessageMaker.h"

#include <string>
#include <string_view>
#include <vector>

struct FileListRecorder : FileListReceiver {
  void ReceiveHeaders(const FileListHeaderSet& h) override {
    headers.push_back(h);
  }
  void ReceiveEntry(const FileListEntry& e) override { entries.push_back(e); }
  void End() override { ++ends; }

  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    for (const FileListEntry& e : entries) names.emplace_back(e.fileName.Text().View());
    return names;
  }

  std::vector<FileListHeaderSet> headers;
  std::vector<FileListEntry> entries;
  int ends = 0;
};

// Lines joined by CR LF.
inline std::string Document(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

inline void ParseMessage(MessageReceiver& receiver, std::string_view text) {
  MessageMaker messages(receiver);
  LineMaker lines(messages);
  DataReceiver::ReceiveAll(lines, ConstData(text));
}

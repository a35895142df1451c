#include "Shared/Portable/FileLists/LeafList.h"

#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/MessageWriter.h"
#include "Shared/Portable/MIME/MultipartWriter.h"
#include "Shared/Portable/MIME/WriteMessageHeader.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"

#include <string_view>
#include <utility>

bool LeafList::Add(std::string text, const ManyVersion& versions) {
  ManyVersion seen;
  std::size_t position = 0;
  while (position < nodes_.size() && !nodes_[position].versions.PrecedesOrEquals(versions))
    seen = ManyVersion::Union(seen, nodes_[position++].versions);
  if (seen.Covers(versions)) return false;

  nodes_.insert(nodes_.begin() + static_cast<std::ptrdiff_t>(position), Node{versions, std::move(text)});
  seen = ManyVersion::Union(seen, versions);
  for (std::size_t i = position + 1; i < nodes_.size();) {
    if (seen.Covers(nodes_[i].versions)) {
      nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      seen = ManyVersion::Union(seen, nodes_[i].versions);
      ++i;
    }
  }
  union_ = seen;
  return true;
}

namespace {

// The collection under the writer's boundary; PartContainsPartBoundary when a
// node holds a line that is a delimiter of it.
std::string WriteCollection(MultipartWriter& body, const std::vector<LeafList::Node>& nodes, UTF8Ref characterSet,
                            const ManyVersion& versions) {
  std::string bytes;
  StringReceiver sink(bytes);
  const std::string_view crlf = "\r\n";
  LineFlattener flattener(ConstData(crlf), sink);
  MessageWriter message(flattener);
  message.Start(0);
  WriteMessageHeader(message, "MIME-Version", "1.0");
  WriteMessageHeader(message, "Character-Set", ConstData(characterSet.View()));
  WriteMessageHeader(message, "Content-Type",
                     {ConstData(std::string_view("multipart/mixed; boundary = \"")), body.Boundary(),
                      ConstData(std::string_view("\""))});
  WriteMessageHeader(message, "Date", FormatDateTime(DateTime::NowLocal()).Ref());
  WriteMessageHeader(message, "Source-Versions", versions.ToText().Ref());
  MultipartReceiver& parts = body.SetOutput(message.Body(0));
  parts.Start(0);
  for (const LeafList::Node& node : nodes) {
    LineMaker lines(parts.Part(0));
    DataReceiver::ReceiveAll(lines, ConstData(node.text));
    parts.EndPart(0);
  }
  parts.End(0);
  message.End(0);
  return bytes;
}

}  // namespace

void LeafList::Write(DataReceiver& output, UTF8Ref characterSet) const {
  if (nodes_.size() == 1) {
    DataReceiver::ReceiveAll(output, ConstData(nodes_.front().text));
    return;
  }
  MultipartWriter body;
  for (int attempt = 1;; ++attempt) {
    try {
      const std::string bytes = WriteCollection(body, nodes_, characterSet, union_);
      DataReceiver::ReceiveAll(output, ConstData(bytes));
      return;
    } catch (const PartContainsPartBoundary&) {
      // The writer has drawn a new random boundary; documents that hold
      // that one too are not worth another round.
      if (attempt == 3) throw;
    }
  }
}

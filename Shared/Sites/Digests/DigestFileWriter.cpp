#include "Shared/Sites/Digests/DigestFileWriter.h"

#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/MIME/WriteMessageHeader.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"
#include "Shared/Portable/Zendrel/OpenSSL/SignedMessageMaker.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::string_view LineBreak = "\r\n";

// Pushes a signed message through the signature layer; its content entity's
// lines go to `content`. Raises when no signature verified against the
// content.
void PushSignedContent(ConstData signedMessage, LineReceiver& content) {
  PKCS7Verification verification;
  SignedMessageMaker signedMessageMaker;
  signedMessageMaker.SetTargets(content, verification);
  MessageMaker message(signedMessageMaker);
  LineMaker lines(message);
  lines.Start();
  lines.Receive(signedMessage);
  lines.End();
  if (verification.VerifiedSigners().empty()) verification.Check();
}

void MergeVersions(DigestVersions& merged, const DigestVersions& item) {
  for (std::size_t i = 0; i < ManyVersion::MaximumCounters; ++i) {
    merged.low.SetCounter(i, std::min(merged.low.Counter(i), item.low.Counter(i)));
    merged.high.SetCounter(i, std::max(merged.high.Counter(i), item.high.Counter(i)));
  }
  merged.version = std::max(merged.version, item.version);
}

}  // namespace

DigestFileWriter::DigestFileWriter(const FileLocation& directory, UTF8Ref fileName)
    : name_(fileName), location_(directory, fileName) {
  file_.CreateAlways(location_);
  sink_.SetTarget(file_, 0);
  lines_.Init(ConstData(LineBreak), sink_);
  multipart_.SetBoundary(ConstData(Boundary));
  message_.SetOutput(lines_);
}

void DigestFileWriter::Begin() {
  sink_.Start();
  message_.Start(0);
  WriteMessageHeader(message_, "Subject", name_.Ref());
  WriteMessageHeader(message_, "Content-Type",
                     {ConstData("multipart/digest; boundary=\""), ConstData(Boundary), ConstData("\"")});
  // The line break that opens the first delimiter line is the empty line
  // that ends the header section, so no empty preamble line stands before
  // the first part.
  body_.SetTarget(lines_);
  parts_ = &multipart_.SetOutput(body_);
  parts_->Start(0);
}

void DigestFileWriter::AddSignedItem(ConstData signedMessage, const DigestVersions& versions) {
  empty_ = false;
  LineReceiver& part = parts_->Part(0);
  PushSignedContent(signedMessage, part);
  parts_->EndPart(0);
  MergeVersions(versions_, versions);
}

void DigestFileWriter::Finish() {
  parts_->End(0);
  message_.End(0);
  file_.Close();
  if (empty_) location_.DeleteFile();
}

AutoUString<IANANamedTextEncoding> UnwrapSignedContent(ConstData signedMessage) {
  std::string text;
  StringReceiver sink(text);
  // The content stream starts and ends the flattener.
  LineFlattener lines(ConstData(LineBreak), sink);
  PushSignedContent(signedMessage, lines);
  return AutoUString<IANANamedTextEncoding>(UStringRef<IANANamedTextEncoding>(text), DeploymentTextEncoding());
}

#include "Shared/Portable/Zendrel/OpenSSL/CheckSignatureSplitterFactory.h"

#include "Shared/Portable/MIME/ContentTypeReceiver.h"

LineReceiver& CheckSignatureSplitterFactory::MakeSplitter(MessageReceiver& partReceiver,
                                                          const ContentTypeReceiver& contentType) {
  SignedPart& part = *parts_.emplace_back(std::make_unique<SignedPart>());
  part.digests.SetAlgorithms(contentType.Micalg());
  part.content.SetTarget(partReceiver);
  part.signature.SetTarget(part.verification);
  part.signatureMessage.SetTarget(part.signature);
  part.splitter.Set(part.content, part.digests, part.signatureMessage);
  part.parts.Set(part.splitter, contentType.Boundary());
  return part.parts;
}

void CheckSignatureSplitterFactory::ReleaseSplitter(LineReceiver& splitter) {
  if (parts_.empty() || static_cast<LineReceiver*>(&parts_.back()->parts) != &splitter) return;
  parts_.pop_back();
}

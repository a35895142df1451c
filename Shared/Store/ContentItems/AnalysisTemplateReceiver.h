// Reads the template of an analysis, a "multipart/related" MIME document whose
// "application/x-orvane-itclient-property" parts each define one property
// (headers "Subject", "X-Property-ID", "X-Relevance-Evaluation-Period",
// "X-Keep-Statistics"; the body is the relevance, its lines joined by blanks).
// Push the template's lines through a MessageMaker into it; bind the list of
// properties first. Parts without a property ID add nothing.
#pragma once

#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/MIME/ContentTypeReceiver.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/MIME/MessageReceiver.h"
#include "Shared/Portable/MIME/MultipartMaker.h"
#include "Shared/Portable/MIME/MultipartReceiver.h"
#include "Shared/Portable/MIME/StructuredFieldMaker.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Store/ContentType.h"

#include <string>
#include <vector>

class AnalysisTemplateReceiver : public MessageReceiver, public MultipartReceiver {
public:
  AnalysisTemplateReceiver();
  AnalysisTemplateReceiver(const AnalysisTemplateReceiver&) = delete;
  AnalysisTemplateReceiver& operator=(const AnalysisTemplateReceiver&) = delete;

  // The list each property is appended to; set before the push.
  void SetTargetList(std::vector<AnalysisProperty>& properties) noexcept { properties_ = &properties; }

  // Both sides: the content type starts again as text/plain.
  void Start(std::uint64_t offset) override;
  DataReceiver& Header(std::uint64_t offset, ConstData name) override;
  void EndHeader(std::uint64_t offset) override;
  LineReceiver& Body(std::uint64_t offset) override;
  void End(std::uint64_t offset) override;

  LineReceiver& Part(std::uint64_t offset) override;
  // Appends the part's property when it named an ID. A bad ID raises
  // NotANumeral or NumeralTooLarge, a bad period the interval parser's error.
  void EndPart(std::uint64_t offset) override;

private:
  std::vector<AnalysisProperty>* properties_ = nullptr;
  ContentTypeReceiver contentType_;
  StructuredFieldMaker contentTypeMaker_;
  MultipartMaker multipartMaker_;
  MessageMaker partMaker_;
  // Only the outermost document may split into parts.
  bool inPart_ = false;
  std::string name_;
  std::string propertyID_;
  std::string evaluationPeriod_;
  std::string keepStatistics_;
  std::string relevance_;
  StringReceiver headerValue_;
  StringReceiver relevanceReceiver_;
  LineFlattener relevanceLines_;
};

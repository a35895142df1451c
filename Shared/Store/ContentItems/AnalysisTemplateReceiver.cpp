#include "Shared/Store/ContentItems/AnalysisTemplateReceiver.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Grammar/TimeInterval.h"
#include "Shared/Portable/Lines/IgnoreLineReceiver.h"
#include "Shared/Portable/MIME/MediaTypes.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"

namespace {

std::uint32_t MultipartRelated() noexcept {
  static const std::uint32_t code = MediaSubtypeFromName(MediaTypes::Multipart, ConstData(std::string_view("related")));
  return code;
}

std::uint32_t PropertyPart() noexcept {
  static const std::uint32_t code =
      MediaSubtypeFromName(MediaTypes::Application, ConstData(std::string_view("x-orvane-itclient-property")));
  return code;
}

constexpr char Blank[] = " ";

}  // namespace

AnalysisTemplateReceiver::AnalysisTemplateReceiver()
    : contentTypeMaker_(contentType_), partMaker_(static_cast<MessageReceiver&>(*this)),
      relevanceReceiver_(relevance_) {
  relevanceLines_.Init(ConstData(std::string_view(Blank)), relevanceReceiver_);
}

void AnalysisTemplateReceiver::Start(std::uint64_t) { contentType_.Reset(MediaTypes::TextPlain); }

DataReceiver& AnalysisTemplateReceiver::Header(std::uint64_t, ConstData name) {
  const std::string lower = LowerCasedCopy(name.View());
  std::string* target = nullptr;
  if (lower == "content-type") return contentTypeMaker_;
  if (lower == "subject") target = &name_;
  else if (lower == "x-property-id") target = &propertyID_;
  else if (lower == "x-relevance-evaluation-period") target = &evaluationPeriod_;
  else if (lower == "x-keep-statistics") target = &keepStatistics_;
  else return GetIgnoreDataReceiver();
  headerValue_.SetTarget(target);
  return headerValue_;
}

void AnalysisTemplateReceiver::EndHeader(std::uint64_t) {}

LineReceiver& AnalysisTemplateReceiver::Body(std::uint64_t) {
  const std::uint32_t type = contentType_.MediaSubtype();
  if (type == MultipartRelated() && !inPart_) return multipartMaker_.Init(contentType_.Boundary(), *this);
  if (type == PropertyPart()) {
    relevanceLines_.Init(ConstData(std::string_view(Blank)), relevanceReceiver_);
    return relevanceLines_;
  }
  return IgnoreLineReceiver::Instance();
}

void AnalysisTemplateReceiver::End(std::uint64_t) {}

LineReceiver& AnalysisTemplateReceiver::Part(std::uint64_t) {
  inPart_ = true;
  name_.clear();
  propertyID_.clear();
  evaluationPeriod_.clear();
  keepStatistics_.clear();
  relevance_.clear();
  return partMaker_;
}

void AnalysisTemplateReceiver::EndPart(std::uint64_t) {
  inPart_ = false;
  if (propertyID_.empty()) return;
  AnalysisProperty property;
  if (!evaluationPeriod_.empty()) property.EvaluationPeriod = ParseTimeInterval(UTF8Ref(evaluationPeriod_));
  property.KeepStatistics = !keepStatistics_.empty() && EqualsIgnoringCase(UTF8Ref(keepStatistics_), UTF8Ref("true"));
  property.ID = ParseUnsigned32(UTF8Ref(propertyID_));
  property.Name.Assign(UTF8Ref(name_));
  property.Relevance.Assign(UTF8Ref(relevance_));
  properties_->push_back(std::move(property));
}

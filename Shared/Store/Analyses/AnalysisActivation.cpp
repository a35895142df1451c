#include "Shared/Store/Analyses/AnalysisActivation.h"

#include "Shared/Portable/Charsets/NamedEncodingConversion.h"
#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Grammar/TimeInterval.h"
#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/MIME/MessageWriter.h"
#include "Shared/Portable/MIME/MultipartWriter.h"
#include "Shared/Portable/MIME/WriteMessageHeader.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Sites/SiteIndex.h"
#include "Shared/Store/DatabaseObject.h"

#include <string>
#include <string_view>

namespace {

ConstData Bytes(std::string_view text) { return ConstData(text); }

// The UTF-8 value written in the deployment's content character set.
void WriteMessageHeaderInContentCharset(MessageReceiver& message, const char* name, UTF8Ref value) {
  WriteMessageHeader(message, name,
                     TranscodeCharacterSet(DeploymentTextEncoding(), value, InvalidCharacterAction::Substitute));
}

void WriteDecimalHeader(MessageReceiver& message, const char* name, std::uint32_t value) {
  WriteMessageHeader(message, name, FormatDecimalU32(value, 1).Ref());
}

// A MIME document whose lines end in CR LF, collected as bytes. The callback
// writes the message's headers and returns the receiver of its multipart body.
template <class Write>
AutoUString<IANANamedTextEncoding> WriteDocument(const IANANamedTextEncoding& encoding, Write&& write) {
  std::string bytes;
  StringReceiver sink(bytes);
  LineFlattener lines(Bytes("\r\n"), sink);
  MessageWriter message(lines);
  MultipartWriter body;
  message.Start(0);
  write(message, body);
  message.End(0);
  return AutoUString<IANANamedTextEncoding>(UStringRef<IANANamedTextEncoding>(bytes), encoding);
}

const AnalysisPropertyResult* FindResult(const std::vector<AnalysisPropertyResult>& results,
                                         const AnalysisPropertyID& reference) {
  for (const AnalysisPropertyResult& result : results)
    if (result.SiteID == reference.SiteID && result.AnalysisID == reference.ContentID &&
        result.PropertyID == reference.PropertyID)
      return &result;
  return nullptr;
}

}  // namespace

AnalysisActivation::AnalysisActivation(const DatabaseObject& object) : IssuingFields(object) {
  ReadDelayFields(object, *this);
  name_.Assign(object.Name);
  active_ = object.ParentID != 1;
  activationID_ = object.ID;
  activationTime_ = DateTime(object.CreationTime, TimeZone(0));
  username_.Assign(object.Username);
  for (const ContentField& field : object.Fields) {
    const UTF8Ref name = field.Name.Ref();
    const UTF8Ref value = field.Contents.Ref();
    if (name.View() == "SourceSiteID")
      sourceSiteID_ = ParseUnsigned32(value);
    else if (name.View() == "SourceRemedoID")
      sourceRemedoID_ = ParseUnsigned32(value);
    else if (name.View() == "SourceSiteURL")
      sourceSiteURL_.emplace(value);
  }
}

AnalysisActivation AnalysisActivation::ForSourceAnalysis(const ORVRemedoID& analysisID, const ORVRemedo& analysis,
                                                         UTF8Ref name, UTF8Ref siteURL) {
  AnalysisActivation activation;
  activation.name_.Assign(name);
  activation.sourceRemedoID_ = analysisID.ID;
  activation.sourceSiteURL_.emplace(siteURL);
  if (analysis.GetAnalysisProperties().empty()) activation.propertyReferences_ = analysis.GetPropertyIDSet();
  return activation;
}

void AnalysisActivation::WriteFields(DatabaseObject& object) const {
  object.SetField("Name", name_);
  IssuingFields::Write(object);
  WriteDelayFields(*this, object);
  if (!sourceRemedoID_) return;
  object.SetField("SourceRemedoID", FormatDecimalU32(*sourceRemedoID_, 1).Ref());
  // An older activation names its site by number only; an empty URL would
  // name no site, so the number is kept instead.
  if (sourceSiteURL_)
    object.SetField("SourceSiteURL", *sourceSiteURL_);
  else if (sourceSiteID_)
    object.SetField("SourceSiteID", FormatDecimalU32(*sourceSiteID_, 1).Ref());
}

ORVRemedoID AnalysisActivation::GetSourceRemedoID(SiteIndex& sites) const {
  if (!sourceRemedoID_) return ORVRemedoID();
  if (sourceSiteURL_ && sites.HasSiteURL(*sourceSiteURL_))
    return ORVRemedoID{sites.GetSiteIDByURL(*sourceSiteURL_), *sourceRemedoID_};
  if (sourceSiteID_ && sites.HasOldSiteID(*sourceSiteID_))
    return ORVRemedoID{sites.GetSiteIDByOldID(*sourceSiteID_), *sourceRemedoID_};
  return ORVRemedoID();
}

AutoUString<IANANamedTextEncoding> AnalysisActivation::MakeDocument(
    std::uint32_t contentID, const SiteIndex& sites, const std::vector<AnalysisPropertyResult>& results,
    const IANANamedTextEncoding& encoding) const {
  if (!sourceRemedoID_ && name_.View() == HeartbeatName) return MakeHeartbeatDocument(contentID, encoding);
  return WriteDocument(encoding, [&](MessageWriter& message, MultipartWriter& body) {
    WriteMessageHeader(message, "MIME-Version", "1.0");
    WriteMessageHeader(message, "Character-Set", encoding.Name());
    WriteMessageHeader(message, "Content-Type",
                       {Bytes("multipart/related; boundary = \""), body.Boundary(),
                        Bytes("\"; type=\"application/x-orvane-itclient-analysis\"")});
    WriteMessageHeaderInContentCharset(message, "Subject", name_);
    WriteDecimalHeader(message, "X-Remedo-ID", contentID);
    WriteMessageHeader(message, "X-Relevant-When", "version of client >= \"6.0.0.0\"");
    if (sourceRemedoID_ && sourceSiteURL_ && propertyReferences_.empty()) {
      WriteMessageHeaderInLocalCodePage(message, "Site-Context", sourceSiteURL_->Ref().AsData());
      WriteDecimalHeader(message, "Remedo-Context", *sourceRemedoID_);
    }
    MultipartReceiver& parts = body.SetOutput(message.Body(0));
    parts.Start(0);
    for (const AnalysisPropertyID& reference : propertyReferences_) {
      if (!sites.HasSiteID(reference.SiteID)) continue;
      const AnalysisPropertyResult* result = FindResult(results, reference);
      if (result == nullptr) {
        LogRequirementFailure(__FILE__, __LINE__, "false");
        continue;
      }
      MessageWriter part(parts.Part(0));
      part.Start(0);
      WriteMessageHeader(part, "Content-Type", "application/x-orvane-itclient-property-reference");
      WriteMessageHeaderInLocalCodePage(part, "Site-Context", sites.GetSiteURL(reference.SiteID).Ref().AsData());
      WriteDecimalHeader(part, "Remedo-Context", reference.ContentID);
      WriteDecimalHeader(part, "X-Property-ID", reference.PropertyID);
      WriteDecimalHeader(part, "X-Result-ID", result->ResultID);
      WriteEmptyMessageBody(part, 0);
      part.End(0);
      parts.EndPart(0);
    }
    parts.End(0);
  });
}

AutoUString<IANANamedTextEncoding> AnalysisActivation::MakeHeartbeatDocument(
    std::uint32_t contentID, const IANANamedTextEncoding& encoding) const {
  return WriteDocument(encoding, [&](MessageWriter& message, MultipartWriter& body) {
    WriteMessageHeader(message, "MIME-Version", "1.0");
    WriteMessageHeader(message, "Character-Set", encoding.Name());
    WriteMessageHeader(message, "X-Relevant-When", "True");
    WriteMessageHeader(message, "Content-Type", {Bytes("multipart/digest; boundary = \""), body.Boundary(), Bytes("\"")});
    MultipartReceiver& parts = body.SetOutput(message.Body(0));
    parts.Start(0);
    MessageWriter part(parts.Part(0));
    part.Start(0);
    WriteMessageHeaderInContentCharset(part, "Subject", name_);
    if (GetDelay()) WriteMessageHeader(part, "X-Relevance-Evaluation-Period", FormatTimeInterval(*GetDelay()).Ref());
    WriteDecimalHeader(part, "X-Remedo-ID", contentID);
    WriteMessageHeader(part, "Content-Type", "application/x-orvane-itclient-analysis");
    LineReceiver& question = part.Body(0);
    question.Start(0);
    question.ReceiveText(Bytes("q"));
    question.ReceiveText(FormatDecimalU32(contentID, 1).Ref().AsData());
    question.ReceiveText(Bytes(": apparent registration server time"));
    question.End(0);
    part.End(0);
    parts.EndPart(0);
    parts.End(0);
  });
}

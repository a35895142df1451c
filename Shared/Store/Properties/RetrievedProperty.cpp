#include "Shared/Store/Properties/RetrievedProperty.h"

#include "Shared/Portable/Dates/XMLDuration.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Grammar/TimeInterval.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLWriter.h"
#include "Shared/Store/DatabaseObject.h"
#include "Shared/Store/Remedo/DelayFields.h"

namespace {

constexpr char Yes[] = "Yes";

}  // namespace

RetrievedProperty::RetrievedProperty(UTF8Ref name, UTF8Ref relevance, RetrievedPropertyKind kind)
    : name_(name), relevance_(relevance), kind_(kind) {}

RetrievedProperty::RetrievedProperty(const DatabaseObject& object)
    : issuer_(object), siteID_(static_cast<std::uint32_t>(object.SiteID)), propertyID_(object.ID), stored_(1),
      name_(object.Name.Ref()) {
  DelayFields delay;
  ReadDelayFields(object, delay);
  evaluationPeriod_ = delay.GetDelay();
  if (!object.IsProperty()) {
    if (IsLogCategoryEnabled("critical")) {
      LogLine("critical") << "REQUIREMENT ERROR object is not a property -> "
                          << "ID=" << object.ID << ";name='" << object.Name.Ref() << "'"
                          << ";siteID=" << object.SiteID << ";siteName='" << object.Sitename.Ref() << "'";
    }
    ThrowRequirementFailure(__FILE__, __LINE__, "object.IsProperty()");
  }
  for (const ContentField& field : object.Fields) {
    const std::string_view name = field.Name.View();
    if (name == "IsReserved") {
      kind_ = RetrievedPropertyKind::Reserved;
    } else if (name == "IsDefault") {
      kind_ = RetrievedPropertyKind::Default;
    } else if (name == "Question") {
      relevance_ = field.Contents;
    } else if (name == "ClientSettingName") {
      SetClientSettingName(field.Contents);
    } else if (name == "KeepStatistics") {
      keepStatistics_ = field.Contents.View() == Yes;
    } else if (name == "AnalysisOnly") {
      analysisOnly_ = field.Contents.View() == Yes;
    }
  }
}

void RetrievedProperty::SetClientSettingName(UTF8Ref name) {
  clientSettingName_.Assign(name);
  hasClientSettingName_ = true;
}

void RetrievedProperty::WriteFields(DatabaseObject& object) const {
  ORV_REQUIRE(!IsAnalysis());
  object.SetField("Name", name_);
  issuer_.Write(object);
  DelayFields delay;
  delay.SetDelay(evaluationPeriod_);
  WriteDelayFields(delay, object);
  if (kind_ == RetrievedPropertyKind::Reserved) object.SetField("IsReserved", Yes);
  if (kind_ == RetrievedPropertyKind::Default) object.SetField("IsDefault", Yes);
  object.SetField("Question", relevance_);
  if (hasClientSettingName_) object.SetField("ClientSettingName", clientSettingName_);
  if (keepStatistics_) object.SetField("KeepStatistics", Yes);
  if (analysisOnly_) object.SetField("AnalysisOnly", Yes);
}

void RetrievedProperty::ReadXML(const XMLElement& element) {
  name_.Assign(element.GetAttribute("Name"));
  if (element.HasAttribute("EvaluationPeriod"))
    evaluationPeriod_ = ParseXMLDuration(element.GetAttribute("EvaluationPeriod"));
  if (element.HasAttribute("KeepStatistics")) {
    const std::string_view keep = element.GetAttribute("KeepStatistics").View();
    keepStatistics_ = keep != "false" && keep != "0";
  }
  element.GetTextCopy(relevance_);
}

void RetrievedProperty::WriteXML(XMLWriter& writer) const {
  writer.WriteAttribute("Name", name_);
  if (evaluationPeriod_) writer.WriteAttribute("EvaluationPeriod", FormatXMLDuration(*evaluationPeriod_));
  if (keepStatistics_) writer.WriteAttribute("KeepStatistics", "true");
  writer.WriteTextOrCDATA(relevance_);
}

#include "Shared/Sites/Verification/VerifyRemedoReceiver.h"

#include "Shared/Portable/Charsets/ICUConverter.h"
#include "Shared/Portable/Charsets/LocalCodePage.h"
#include "Shared/Portable/Charsets/NamedEncodingConversion.h"
#include "Shared/Portable/Formatting/FormatOverrideContext.h"
#include "Shared/Portable/Lines/IgnoreLineReceiver.h"
#include "Shared/Portable/Logging/NormalizeLineBreaksToCRLF.h"
#include "Shared/Portable/MIME/MediaTypes.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"
#include "Shared/Sites/Descriptions/ContentDescription.h"
#include "Shared/Store/Baselines/BaselineComponentXML.h"
#include "Shared/Store/ContentItems/ContentActionFields.h"
#include "Shared/Store/Remedo/ORVRemedo.h"

#include <string_view>

namespace {

constexpr std::uint32_t MultipartRelated = MediaTypes::Multipart * MediaTypes::SubtypesPerType + 9;
constexpr std::string_view LineBreak = "\r\n";

[[noreturn]] void Fail(const char* message) {
  throw RemedoSignatureVerificationFailure(GetFormatOverrideContext().GetOverride(UTF8Ref(std::string_view(message))));
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view blanks = "\t\n\r ";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

UTF8Ref Ref(std::string_view text) { return UTF8Ref(text.data(), text.data() + text.size()); }

// Trimmed at both ends and with every line break written as CR LF, so that
// neither blanks at the ends nor the kind of line break make texts differ.
bool EqualTexts(std::string_view a, std::string_view b) {
  const std::string_view left = Trim(a);
  const std::string_view right = Trim(b);
  if (left.empty() || right.empty()) return left.empty() == right.empty();
  return NormalizeLineBreaksToCRLF(Ref(left)).View() == NormalizeLineBreaksToCRLF(Ref(right)).View();
}

bool EqualTexts(UTF8Ref a, UTF8Ref b) { return EqualTexts(a.View(), b.View()); }

bool EqualIgnoringASCIICase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

template <class T, class Equal>
bool BothAbsentOrEqual(const T* stored, const std::optional<T>& own, Equal equal) {
  if (stored == nullptr || !own) return stored == nullptr && !own;
  return equal(*stored, *own);
}

}  // namespace

LineReceiver& FirstPartSplitterFactory::MakeSplitter(MessageReceiver& partReceiver,
                                                     const ContentTypeReceiver& contentType) {
  Stages& stages = stages_.emplace_back();
  stages.message.SetTarget(partReceiver);
  stages.remover.SetTarget(stages.message);
  stages.parts.Set(stages.remover, contentType.Boundary());
  return stages.parts;
}

void FirstPartSplitterFactory::ReleaseSplitter(LineReceiver& splitter) {
  if (!stages_.empty() && static_cast<LineReceiver*>(&stages_.back().parts) == &splitter) stages_.pop_back();
}

VerifyRemedoReceiver::VerifyRemedoReceiver(const ORVRemedo& item, const FileLocation& siteDirectory)
    : item_(item), siteDirectory_(siteDirectory) {}

void VerifyRemedoReceiver::Start(std::uint64_t) {
  ++depth_;
  partContentType_.Reset(MediaTypes::TextPlain);
  if (state_ != State::Searching) return;
  messageID_ = 0;
  scripts_.clear();
  settings_.clear();
  criteria_.clear();
}

DataReceiver& VerifyRemedoReceiver::Header(std::uint64_t, ConstData name) {
  const std::string_view field = name.View();
  collecting_ = Collecting::Nothing;
  if (state_ == State::Searching) {
    if (field == "x-remedo-id") {
      idMaker_.SetTarget(&messageID_);
      return idMaker_;
    }
    if (field == "componentsxml") collecting_ = Collecting::ComponentsXML;
    if (field == "actionsettings") {
      state_ = State::ActionSettingsHeader;
      collecting_ = Collecting::Settings;
    }
    if (field == "successcriteria") {
      state_ = State::SuccessCriteriaHeader;
      collecting_ = Collecting::Criteria;
    }
  } else if (state_ == State::InItem) {
    if (field == "content-type") {
      collecting_ = Collecting::ContentType;
      return contentTypeTee_;
    }
    if (field == "content-id") collecting_ = Collecting::ContentID;
  }
  return collecting_ == Collecting::Nothing ? static_cast<DataReceiver&>(GetIgnoreDataReceiver()) : headerReceiver_;
}

void VerifyRemedoReceiver::EndHeader(std::uint64_t) {
  switch (collecting_) {
    case Collecting::Nothing:
      break;
    case Collecting::ComponentsXML:
      componentsXML_ = headerText_;
      break;
    case Collecting::ContentType:
      contentTypeText_ = ConvertLocal8BitToUTF8(ConstData(std::string_view(headerText_))).ToStdString();
      break;
    case Collecting::ContentID:
      contentID_ = ConvertLocal8BitToUTF8(ConstData(std::string_view(headerText_))).ToStdString();
      break;
    case Collecting::Settings:
      if (!headerText_.empty()) {
        ActionSettingsForAction read = ParseActionSettingsForAction(Ref(headerText_));
        settings_.try_emplace(read.ActionID.ToStdString(), std::move(read.Settings));
      }
      state_ = State::Searching;
      break;
    case Collecting::Criteria:
      if (!headerText_.empty()) {
        SuccessCriteriaForAction read = ParseSuccessCriteriaText(Ref(headerText_));
        criteria_.try_emplace(read.ActionID.ToStdString(), std::move(read.SuccessCriteria));
      }
      state_ = State::Searching;
      break;
  }
  collecting_ = Collecting::Nothing;
}

bool VerifyRemedoReceiver::IsSplit(std::uint64_t, std::uint32_t contentType) {
  if (state_ != State::Searching) return false;
  if (contentType == MultipartRelated && messageID_ == item_.GetID().ID) {
    state_ = State::InItem;
    return true;
  }
  return contentType == MediaTypes::MultipartDigest || contentType == MultipartRelated ||
         contentType == MediaTypes::MultipartSigned || contentType == MediaTypes::MessageRFC822;
}

MessageSplitterFactory& VerifyRemedoReceiver::SplitterFactory(std::uint32_t contentType) {
  if (contentType == MediaTypes::MessageRFC822) return messageFactory_;
  if (contentType == MediaTypes::MultipartDigest || state_ == State::InItem) return digestFactory_;
  return firstPartFactory_;
}

std::uint32_t VerifyRemedoReceiver::PartType(std::uint32_t parentType) {
  return parentType == MediaTypes::MultipartDigest ? MediaTypes::MessageRFC822 : MediaTypes::TextPlain;
}

LineReceiver& VerifyRemedoReceiver::Body(std::uint64_t) {
  if (state_ != State::InItem) return IgnoreLineReceiver::Instance();
  body_.clear();
  if (contentTypeText_.find("html") != std::string::npos) {
    state_ = State::DescriptionPart;
    descriptionCharset_ = std::string(partContentType_.Charset().View());
  } else {
    state_ = State::ScriptPart;
  }
  flattener_.Init(ConstData(LineBreak), bodyReceiver_);
  return flattener_;
}

void VerifyRemedoReceiver::End(std::uint64_t) { EndPart(); }

void VerifyRemedoReceiver::EndSplit(std::uint64_t, std::uint32_t) {
  if (state_ == State::InItem) {
    if (messageID_ == item_.GetID().ID) Verify();
    state_ = State::Verified;
  }
  EndPart();
}

void VerifyRemedoReceiver::EndPart() {
  --depth_;
  if (state_ == State::ScriptPart) {
    scripts_[contentID_] = {contentTypeText_, ConvertLocal8BitToUTF8(ConstData(std::string_view(body_))).ToStdString()};
    state_ = State::InItem;
  } else if (state_ == State::DescriptionPart) {
    description_ = body_;
    state_ = State::InItem;
  } else if (state_ == State::Searching && depth_ == 0) {
    Fail("Unable to verify the remedo signature.  The original message could not be found.");
  }
}

void VerifyRemedoReceiver::Verify() const {
  if (item_.GetContentType() == ContentType::Baseline) {
    if (componentsXML_.empty()) Fail("Unable to verify the signature of the baseline components.");
    const BaselineComponentCollection groups = ParseBaselineComponentCollection(Ref(componentsXML_));
    if (groups != item_.Components()) Fail("Unable to verify the signature of the baseline components.");
  }
  VerifyDescription();
  if (item_.GetContentType() == ContentType::Remedo || item_.GetContentType() == ContentType::Task) VerifyActions();
}

void VerifyRemedoReceiver::VerifyDescription() const {
  const IANANamedTextEncoding charset{UTF8Ref(descriptionCharset_)};
  if (!item_.HasMessage()) {
    bool equal = false;
    try {
      equal = EqualTexts(
          ConvertToUTF8(ConstData(std::string_view(description_)), charset, InvalidCharacterAction::Substitute).View(),
          item_.GetBody().View());
    } catch (const std::exception&) {
      equal = false;
    }
    if (!equal) Fail("Unable to verify the remedo body.");
    return;
  }
  const auto parsed = ParseRemedoDescription(ConstData(std::string_view(description_)), charset, siteDirectory_);
  if (!parsed || !EqualTexts(parsed->message, item_.GetDescription().GetText().Ref()))
    Fail("Unable to verify the remedo description.");
  const auto& actions = item_.Actions();
  if (parsed->links.size() != actions.size()) Fail("Unable to verify the remedo action descriptions.");
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const DescriptionLink& link = parsed->links[i];
    const RemedoAction& action = actions[i];
    if (!EqualTexts(link.prelink, action.PreLink.Ref()) || !EqualTexts(link.linkText, action.Link.Ref()) ||
        !EqualTexts(link.postlink, action.PostLink.Ref()) ||
        !EqualTexts(link.target, action.GetDescriptionLink().Ref()))
      Fail("Unable to verify the remedo action descriptions.");
  }
}

void VerifyRemedoReceiver::VerifyActions() const {
  for (const RemedoAction& action : item_.Actions()) {
    if (action.IsURLAction()) continue;
    const std::string id = action.ID.ToStdString();
    const auto script = scripts_.find(id);
    if (script == scripts_.end() ||
        !EqualIgnoringASCIICase(script->second.contentType, action.Script.MIMEType.View()) ||
        !EqualTexts(script->second.text, action.Script.Script.View()))
      Fail("The remedo contains an action with an unsigned action script.");
    const auto settings = settings_.find(id);
    if (!BothAbsentOrEqual(settings == settings_.end() ? nullptr : &settings->second, action.Settings,
                           [](const ActionSettings& a, const ActionSettings& b) {
                             return WriteActionSettingsXML(a).View() == WriteActionSettingsXML(b).View();
                           }))
      Fail("The remedo contains an action with unsigned settings.");
    const auto criteria = criteria_.find(id);
    if (!BothAbsentOrEqual(criteria == criteria_.end() ? nullptr : &criteria->second, action.SuccessCriteria,
                           [](const SuccessCriteria& a, const SuccessCriteria& b) { return a.Equals(b); }))
      Fail("The remedo contains an action with unsigned success criteria.");
  }
}

// Finds one content item in a site digest file and compares the digest's copy
// with the item: description, action link texts, action scripts, settings,
// success criteria and baseline components. Signed layers around items are
// taken off without a check: the digest file's checksum, which the signed
// directory listing states, vouches for the whole file. Every mismatch, and a
// file without the item, raises RemedoSignatureVerificationFailure.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/MIME/ContentTypeReceiver.h"
#include "Shared/Portable/MIME/DigestSplitterFactory.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/MIME/MessagePartReceiver.h"
#include "Shared/Portable/MIME/MessageSplitterFactory.h"
#include "Shared/Portable/MIME/MultipartSplitter.h"
#include "Shared/Portable/MIME/RFC822SplitterFactory.h"
#include "Shared/Portable/MIME/SignatureRemover.h"
#include "Shared/Portable/MIME/StructuredFieldMaker.h"
#include "Shared/Portable/Pipeline/DataTee.h"
#include "Shared/Portable/Pipeline/IntegerMaker.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Store/Actions/ActionSettings.h"
#include "Shared/Store/Actions/SuccessCriteria.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>

class ORVRemedo;

// Only the first part of a multipart body goes on, parsed as a message: the
// content of a signed part without its signature.
class FirstPartSplitterFactory : public MessageSplitterFactory {
public:
  LineReceiver& MakeSplitter(MessageReceiver& partReceiver, const ContentTypeReceiver& contentType) override;
  void ReleaseSplitter(LineReceiver& splitter) override;

private:
  struct Stages {
    MessageMaker message;
    SignatureRemover remover;
    MultipartSplitter parts;
  };
  std::deque<Stages> stages_;
};

class VerifyRemedoReceiver : public MessagePartReceiver {
public:
  // Both are borrowed for the receiver's life.
  VerifyRemedoReceiver(const ORVRemedo& item, const FileLocation& siteDirectory);
  VerifyRemedoReceiver(const VerifyRemedoReceiver&) = delete;
  VerifyRemedoReceiver& operator=(const VerifyRemedoReceiver&) = delete;

  void Start(std::uint64_t offset) override;
  DataReceiver& Header(std::uint64_t offset, ConstData name) override;
  void EndHeader(std::uint64_t offset) override;
  LineReceiver& Body(std::uint64_t offset) override;
  void End(std::uint64_t offset) override;
  bool IsSplit(std::uint64_t offset, std::uint32_t contentType) override;
  void EndSplit(std::uint64_t offset, std::uint32_t contentType) override;
  MessageSplitterFactory& SplitterFactory(std::uint32_t contentType) override;
  std::uint32_t PartType(std::uint32_t parentType) override;

  // The item's message was found and matched.
  bool Verified() const noexcept { return state_ == State::Verified; }

private:
  enum class State {
    Searching,
    InItem,
    ScriptPart,
    DescriptionPart,
    ActionSettingsHeader,
    SuccessCriteriaHeader,
    Verified
  };

  struct Script {
    std::string contentType;
    std::string text;
  };

  void Verify() const;
  void VerifyDescription() const;
  void VerifyActions() const;
  void EndPart();

  const ORVRemedo& item_;
  const FileLocation& siteDirectory_;
  State state_ = State::Searching;
  std::size_t depth_ = 0;
  std::uint32_t messageID_ = 0;

  std::string headerText_;
  StringReceiver headerReceiver_{headerText_};
  IntegerMaker idMaker_;
  ContentTypeReceiver partContentType_;
  StructuredFieldMaker partContentTypeFields_{partContentType_};
  DataTee2 contentTypeTee_{headerReceiver_, partContentTypeFields_};
  enum class Collecting {
    Nothing,
    ComponentsXML,
    ContentType,
    ContentID,
    Settings,
    Criteria
  } collecting_ = Collecting::Nothing;

  std::string componentsXML_;
  std::string contentTypeText_;
  std::string contentID_;
  std::map<std::string, Script> scripts_;
  std::map<std::string, ActionSettings> settings_;
  std::map<std::string, SuccessCriteria> criteria_;

  std::string description_;
  std::string descriptionCharset_;
  std::string body_;
  StringReceiver bodyReceiver_{body_};
  LineFlattener flattener_;

  DigestSplitterFactory digestFactory_;
  RFC822SplitterFactory messageFactory_;
  FirstPartSplitterFactory firstPartFactory_;
};

// Reads one content file of a gathered site (a MIME document, as a rule a
// multipart/digest of content items, digests nesting, parts possibly signed,
// an item with actions a multipart/related of its description and scripts)
// into content items. The headers of an enclosing digest are no item's: its
// relevance becomes the items' "Parent Relevance" and its child evaluation
// period their default "Delay". Driven by a MessagePartMaker; one receiver
// serves one file on one thread.
#pragma once

#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/MIME/ContentTypeReceiver.h"
#include "Shared/Portable/MIME/DigestSplitterFactory.h"
#include "Shared/Portable/MIME/MessagePartReceiver.h"
#include "Shared/Portable/MIME/RFC822SplitterFactory.h"
#include "Shared/Portable/MIME/StructuredFieldMaker.h"
#include "Shared/Portable/Pipeline/DataTee.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Zendrel/OpenSSL/CheckSignatureSplitterFactory.h"
#include "Shared/Store/DatabaseObject.h"
#include "Shared/Store/Remedo/ORVRemedo.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

class DatabaseConnection;
class Event;

// The gathering of a site was asked to stop.
class GatherCancelled : public DebuggableException {};

// Content items read from a file, by item ID.
using RemedoMap = std::map<std::uint32_t, ORVRemedo>;
// (site ID, item ID) to (site ID, kind code 0 to 4).
using ContentKindMap = std::map<std::pair<std::int32_t, std::uint32_t>, std::pair<std::int32_t, std::uint32_t>>;

// Collects one header value or body and stores it into the object under its
// field name when it ends: replacing the single field, or appending the next
// value of a repeated one. The bytes are read in the legacy code page.
class FieldReceiver : public DataReceiver {
public:
  enum class Mode { Set, Append };

  void SetUp(DatabaseObject& object, std::string name, Mode mode);

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  DatabaseObject* object_ = nullptr;
  std::string name_;
  Mode mode_ = Mode::Set;
  std::string bytes_;
};

// Collects a text body in its character set and, at its end, stores it as the
// item's description: the message and the action links when the description
// markers are there (an address link also becomes an action that opens it),
// otherwise the whole text as "Body".
class RemedoBodyReceiver : public DataReceiver {
public:
  void SetUp(DatabaseObject& object, const FileLocation& siteDirectory, const IANANamedTextEncoding& charset);

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  DatabaseObject* object_ = nullptr;
  const FileLocation* siteDirectory_ = nullptr;
  IANANamedTextEncoding charset_;
  std::string bytes_;
};

class RemedoMIMEDigestReceiver : public MessagePartReceiver {
public:
  // While *stop is true the receiver takes nothing in. The connection may be
  // null; with one, every item is also stored as external content. Items go
  // into the caller's map, replacing earlier ones of the same ID.
  RemedoMIMEDigestReceiver(UTF8Ref digestFileName, UTF8Ref siteName, std::int32_t siteID, const bool* stop,
                           const FileLocation& siteDirectory, DatabaseConnection* connection, RemedoMap& items);
  RemedoMIMEDigestReceiver(const RemedoMIMEDigestReceiver&) = delete;
  RemedoMIMEDigestReceiver& operator=(const RemedoMIMEDigestReceiver&) = delete;
  ~RemedoMIMEDigestReceiver() override = default;

  void Start(std::uint64_t offset) override;
  DataReceiver& Header(std::uint64_t offset, ConstData name) override;
  void EndHeader(std::uint64_t offset) override;
  LineReceiver& Body(std::uint64_t offset) override;
  void End(std::uint64_t offset) override;
  bool IsSplit(std::uint64_t offset, std::uint32_t contentType) override;
  void EndSplit(std::uint64_t offset, std::uint32_t contentType) override;
  MessageSplitterFactory& SplitterFactory(std::uint32_t contentType) override;
  std::uint32_t PartType(std::uint32_t parentType) override;

  // Leaves any item and resets the content type.
  void Reset();
  // An item's part has ended: hand it on and empty the fields.
  virtual void ItemComplete(std::uint64_t offset, std::uint32_t contentType);

protected:
  // The item ID parsed from this item's own "x-remedo-id" header, when valid.
  struct Identifier {
    std::int64_t value = 0;
    bool digitSeen = false;
    bool invalid = false;

    bool Valid() const noexcept { return digitSeen && !invalid; }
  };

  // Parses an "x-remedo-id" value: decimal digits of a signed 32-bit number,
  // white space skipped anywhere.
  class IdentifierMaker : public DataReceiver {
  public:
    explicit IdentifierMaker(Identifier& target) noexcept : target_(target) {}
    void Start() override;
    void Receive(ConstData range) override;
    void End() override {}

  private:
    Identifier& target_;
  };

  // Hands a complete, identified item on: builds its content item into the
  // map and, with a connection, stores it as external content.
  virtual void StoreItem();
  void ClearItem() noexcept;
  std::uint32_t ItemID() const noexcept { return static_cast<std::uint32_t>(identifier_.value); }
  // Logs the skipped item to "critical".
  void LogInvalidIdentifier() const;
  // Logs the skipped item to "debug".
  void LogUnknownKind() const;

  const bool* stop_;
  Identifier identifier_;
  DatabaseObject object_;
  std::string kindText_;

private:
  void EnterDigest();

  IdentifierMaker identifierMaker_{identifier_};
  std::string contentTypeText_;
  AutoUString<UTF8> digestFileName_;
  FileLocation siteDirectory_;
  DatabaseConnection* connection_;
  RemedoMap& items_;
  std::deque<std::vector<std::string>> relevanceContext_;
  std::deque<std::string> delayContext_;
  bool inRelated_ = false;
  bool descriptionPending_ = false;

  DigestSplitterFactory digestFactory_;
  RFC822SplitterFactory messageFactory_;
  CheckSignatureSplitterFactory signedFactory_;

  LineFlattener flattener_;
  FieldReceiver fieldReceiver_;
  RemedoBodyReceiver bodyReceiver_;
  std::string headerText_;
  StringReceiver headerReceiver_{headerText_};
  ContentTypeReceiver contentType_;
  StructuredFieldMaker contentTypeFields_{contentType_};
  DataTee2 contentTypeTee_{headerReceiver_, contentTypeFields_};
  enum class Collecting { Nothing, ContentType, Kind } collecting_ = Collecting::Nothing;
};

// Records only the kind of each item, for the site gathering of the root
// server; stops with GatherCancelled once the cancel event is set.
class ContentTypesRemedoMIMEDigestReceiver : public RemedoMIMEDigestReceiver {
public:
  ContentTypesRemedoMIMEDigestReceiver(UTF8Ref digestFileName, UTF8Ref siteName, std::int32_t siteID, const bool* stop,
                                       Event& cancel, const FileLocation& siteDirectory, DatabaseConnection* connection,
                                       RemedoMap& items, ContentKindMap& kinds);

  void ItemComplete(std::uint64_t offset, std::uint32_t contentType) override;

private:
  Event& cancel_;
  ContentKindMap& kinds_;
  std::int32_t siteID_;
};

// Reads every content file (".qdx") directly in the site folder through a
// ContentTypesRemedoMIMEDigestReceiver into the kind map; GatherCancelled as
// soon as the cancel event is found set, the entries made so far kept.
void ImportSiteContentTypes(const FileLocation& siteDirectory, UTF8Ref siteName, std::int32_t siteID, Event& cancel,
                            DatabaseConnection* connection, ContentKindMap& kinds);

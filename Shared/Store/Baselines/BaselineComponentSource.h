// What filling baseline components from their sources needs from the caller:
// a check that a content item is authentic (local content by its signature,
// external content by its hash in the signed site digest), and the lookup of
// the content item behind a source link.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <memory>

class ORVRemedo;

// A source that fails the authenticity check; the message says what that means.
class ORVRemedoIsNotAuthenticError : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

class ContentAuthenticityCheck {
public:
  virtual ~ContentAuthenticityCheck() = default;
  // False when the verification fails in any way.
  virtual bool IsAuthentic(const ORVRemedo& item) = 0;
};

class BaselineSourceLookup {
public:
  virtual ~BaselineSourceLookup() = default;
  // The content item of that ID in the site of that gather URL, or null when
  // there is none.
  virtual std::unique_ptr<ORVRemedo> FindContent(UTF8Ref siteGatherURL, std::uint32_t contentID) = 0;
};

// The named parameters of one request, read from the URL's query, from a
// URL-encoded form body or from a multipart/form-data body; names are
// case-sensitive and each keeps its values in order of arrival. Typed getters
// raise on a missing name, on several values where one is expected and on
// unreadable numbers. Belongs to one request and one thread.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class DataReader;
class URLInfo;

class URLParameterNotFound : public NonDumpableExceptionPL {
public:
  explicit URLParameterNotFound(UTF8Ref name);
};
class MoreThanOneURLValue : public NonDumpableExceptionPL {
public:
  explicit MoreThanOneURLValue(UTF8Ref name);
};
// URL-encoded parameter text holds a CR or LF (other than one final CR LF).
class InvalidParameterString : public ExceptionPL {
public:
  InvalidParameterString() : ExceptionPL("Tried to load invalid parameters into a CGIParameterMgr.") {}
};
// A request body longer than the HTTP body size limit.
class HTTPBodySizeLimitReached : public ExceptionPL {
public:
  HTTPBodySizeLimitReached()
      : ExceptionPL("The request cannot be fulfilled because the maximum size for the HTTP body has been reached.") {}
};

class CGIParameter {
public:
  CGIParameter() = default;
  CGIParameter(UTF8Ref name, UTF8Ref firstValue);

  void AddValue(UTF8Ref value);
  void SetContentType(UTF8Ref contentType);

  UTF8Ref Name() const noexcept { return name_; }
  const std::vector<CopiedUString<UTF8>>& Values() const noexcept { return values_; }
  // A multipart field's Content-Type; empty otherwise.
  UTF8Ref ContentType() const noexcept { return contentType_; }

  // The only value, or the empty text when there is none; MoreThanOneURLValue
  // when there are several.
  UTF8Ref GetValue() const;
  // False for an empty value, "0" and "false" (exactly), true otherwise.
  bool GetBool() const;
  // Decimal: NotANumeral, NumeralTooLarge.
  std::int64_t GetInt64() const;
  std::int32_t GetInt32() const;
  std::uint32_t GetUInt32() const;

private:
  CopiedUString<UTF8> name_;
  std::vector<CopiedUString<UTF8>> values_;
  CopiedUString<UTF8> contentType_;
};

class CGIParameterMgr {
public:
  CGIParameterMgr() = default;
  // The URL's query parameters; keeps the URL without its query.
  explicit CGIParameterMgr(const URLInfo& url);
  // The parameters of a request body of the given Content-Type, read whole
  // within the HTTP body size limit (HTTPBodySizeLimitReached beyond it).
  CGIParameterMgr(DataReader& body, UTF8Ref contentType);
  // The same with the limit given, in bytes.
  CGIParameterMgr(DataReader& body, UTF8Ref contentType, std::uint64_t bodySizeLimit);

  // Replaces every parameter by those of a body: multipart form data when the
  // type is multipart/form-data with a boundary, URL-encoded text otherwise.
  void LoadBody(UTF8Ref text, UTF8Ref contentType);
  // Adds the pairs of URL-encoded text whose value is not empty. A CR or LF
  // in the text (but one CR LF at its end) raises InvalidParameterString
  // before anything is added.
  void LoadURLEncoded(UTF8Ref text);
  // Appends the values to a parameter of the same name, else inserts it.
  void Add(const CGIParameter& parameter);

  bool Has(UTF8Ref name) const;
  const CGIParameter& Get(UTF8Ref name) const;
  // A shared empty parameter when absent.
  const CGIParameter& GetOrEmpty(UTF8Ref name) const;
  UTF8Ref GetValue(UTF8Ref name) const;
  // The empty text when absent.
  UTF8Ref GetOptionalValue(UTF8Ref name) const;
  bool GetBool(UTF8Ref name) const;
  std::int64_t GetInt64(UTF8Ref name) const;
  std::uint32_t GetUInt32(UTF8Ref name) const;
  // The default when absent; a present value must still read.
  bool GetBoolOr(UTF8Ref name, bool defaultValue) const;
  std::int64_t GetInt64Or(UTF8Ref name, std::int64_t defaultValue) const;
  std::int32_t GetInt32Or(UTF8Ref name, std::int32_t defaultValue) const;
  std::uint32_t GetUInt32Or(UTF8Ref name, std::uint32_t defaultValue) const;
  // GetValue, then the parameter is removed.
  AutoUString<UTF8> TakeValue(UTF8Ref name);
  // Whether it was present.
  bool Remove(UTF8Ref name);

  // Ordered by the names' bytes.
  const std::map<std::string, CGIParameter, std::less<>>& Parameters() const noexcept { return parameters_; }
  // The request URL without its query (URL constructor only).
  UTF8Ref URLWithoutQuery() const noexcept { return urlWithoutQuery_; }

private:
  void LoadMultipart(UTF8Ref text, UTF8Ref boundary);
  const CGIParameter* Find(UTF8Ref name) const;

  std::map<std::string, CGIParameter, std::less<>> parameters_;
  AutoUString<UTF8> urlWithoutQuery_;
};

// The header fields of one HTTP message: each name with the ordered list of its
// values, names compared without ASCII case and kept in the spelling first
// added. Every Add is checked against one process-wide size limit, so request
// and response maps alike stay bounded; a name or value holding CR, LF or NUL
// is refused, so no map can carry a line break onto the wire.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

// Adding a header would take the map beyond the process-wide size limit.
class HTTPHeadersTooLarge : public ExceptionPL {
public:
  HTTPHeadersTooLarge();
};

// A header name or value holds CR, LF or NUL.
class HTTPHeaderTextInvalid : public DebuggableException {};

// Raises HTTPHeaderTextInvalid when the text holds CR, LF or NUL.
void CheckHTTPHeaderText(UTF8Ref text);

// The size limit of every map, in bytes of estimated storage. Set it once at
// start-up, before requests are served; until then there is no practical limit.
void SetHTTPHeadersSizeLimit(std::uint32_t bytes) noexcept;
std::uint32_t GetHTTPHeadersSizeLimit() noexcept;
// The limit a server sets at start-up: the client setting HeadersSizeLimit of
// ORVRelay's HTTPServer, in KiB (800 when absent), as bytes; a value too large
// for 32 bits means no practical limit.
std::uint32_t ReadHTTPHeadersSizeLimitSetting();

class HTTPHeaderMap {
  struct FoldedLess {
    bool operator()(const AutoUString<UTF8>& a, const AutoUString<UTF8>& b) const noexcept;
  };
  using Values = std::vector<AutoUString<UTF8>>;
  using Entries = std::map<AutoUString<UTF8>, Values, FoldedLess>;

public:
  // Visits the names in folded order and each name's values in order; names
  // without values are skipped.
  class Iterator {
  public:
    UTF8Ref Name() const noexcept { return entry_->first.Ref(); }
    UTF8Ref Value() const noexcept { return entry_->second[index_].Ref(); }
    bool AtEnd() const noexcept { return entry_ == end_; }
    void Next() noexcept;

    friend bool operator==(const Iterator& a, const Iterator& b) noexcept {
      if (a.AtEnd() || b.AtEnd()) return a.AtEnd() == b.AtEnd();
      return a.entry_ == b.entry_ && a.index_ == b.index_;
    }

  private:
    friend class HTTPHeaderMap;
    Iterator(Entries::const_iterator entry, Entries::const_iterator end) noexcept;
    void SkipEmptyNames() noexcept;

    Entries::const_iterator entry_;
    Entries::const_iterator end_;
    std::size_t index_ = 0;
  };

  // Appends the value to the name's list; raises HTTPHeadersTooLarge (map
  // unchanged) when the map would outgrow the limit, HTTPHeaderTextInvalid
  // for a name or value with CR, LF or NUL.
  void Add(UTF8Ref name, UTF8Ref value);
  // Every value of every name of the other map, without a size check.
  void AddAll(const HTTPHeaderMap& other);

  // The first value of the name; an empty range when the name is absent.
  UTF8Ref FindFirst(UTF8Ref name) const noexcept;
  // On the first value of the name, or at the end.
  Iterator Find(UTF8Ref name) const;
  Iterator Begin() const noexcept;
  Iterator End() const noexcept;
  // A copy of the whole value list of the iterator's name; empty at the end.
  std::vector<AutoUString<UTF8>> GetValues(const Iterator& position) const;

  bool Empty() const noexcept { return Begin().AtEnd(); }
  // The estimate of the storage the map holds, which the limit bounds.
  std::uint64_t EstimatedSize() const noexcept;

private:
  Entries entries_;
};

// The first "Content-Length" value as an unsigned 64-bit number; 0 when there
// is none. Any byte that is not a digit, spaces included, raises NotANumeral.
std::uint64_t GetContentLength(const HTTPHeaderMap& headers);

// Raises HTTPHeadersTooLarge when the storage of a header line being built
// (its capacity, at least its length) exceeds the limit.
void CheckHeaderLineSize(const AutoUString<UTF8>& line);

// The header fields of a block of header lines (CR LF or LF, continuation
// lines joined); everything after the first empty line is ignored. Names come
// out lower-cased.
HTTPHeaderMap ParseHTTPHeaders(UTF8Ref text);

// The first line of a received response did not begin with "HTTP/".
class NoHTTPStatusCode : public DebuggableException {};

// The status code of a line such as "HTTP/1.1 200 OK" (the prefix compared
// without case). Raises NoHTTPStatusCode, NotANumeral when no digit follows
// the version, NumeralTooLarge above 32 bits.
std::uint32_t ReadStatusCode(UTF8Ref line);
// The reason phrase of such a line, up to CR, LF or the end; an empty range
// when the line does not begin with "HTTP/".
UTF8Ref ReadReasonPhrase(UTF8Ref line);

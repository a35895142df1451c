// Turns the runs of a header value into one UTF-8 text: plain runs from the
// default character set (the system's unless the owner gives one), the others
// from the set they name. A name
// of more than 48 bytes, or one the converter library does not know, makes
// CharsetText raise; bytes a run's set cannot read raise at the run's End.
#pragma once

#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Charsets/ICUConverter.h"
#include "Shared/Portable/MIME/MulticharsetTextReceiver.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <optional>
#include <string>

class HeaderTranscoder : public MulticharsetTextReceiver {
public:
  // Plain runs are read in the system's default character set as it stands
  // when each run begins.
  HeaderTranscoder() noexcept = default;
  // Plain runs are read in the given set.
  explicit HeaderTranscoder(const IANANamedTextEncoding& defaultCharacterSet)
      : defaultCharacterSet_(defaultCharacterSet) {}
  // The run collector points at this object.
  HeaderTranscoder(const HeaderTranscoder&) = delete;
  HeaderTranscoder& operator=(const HeaderTranscoder&) = delete;

  // Empties the text.
  void Start() override;
  DataReceiver& PlainText() override;
  DataReceiver& CharsetText(ConstData charsetName) override;
  void End() override;

  // The text of the runs received since Start.
  const AutoUString<UTF8>& Text() const noexcept { return text_; }

private:
  // Collects one run and appends its UTF-8 form at End: a character may be
  // cut between chunks.
  class RunCollector : public DataReceiver {
  public:
    explicit RunCollector(HeaderTranscoder& owner) noexcept : owner_(owner) {}
    void Start() override;
    void Receive(ConstData range) override;
    void End() override;

  private:
    HeaderTranscoder& owner_;
  };

  std::optional<IANANamedTextEncoding> defaultCharacterSet_;
  std::optional<ICUConverter> converter_;
  std::string run_;
  RunCollector collector_{*this};
  AutoUString<UTF8> text_;
};

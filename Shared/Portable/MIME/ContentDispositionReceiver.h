// Parses a Content-Disposition value, fed through a StructuredFieldMaker, into
// the disposition type, the "name" and "filename" parameters and a map of the
// other parameters. Texts are kept as written: the file name comes from the
// sender and must be checked (CheckFileName) before it names anything.
// Parameter names match byte for byte, so "FILENAME" is another parameter.
#pragma once

#include "Shared/Portable/MIME/StructuredFieldReceiver.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <map>

class ContentDispositionReceiver : public StructuredFieldReceiver {
public:
  using ParameterMap = std::map<CopiedUString<UTF8>, CopiedUString<UTF8>>;

  ContentDispositionReceiver() noexcept;
  // The collector points into this object.
  ContentDispositionReceiver(const ContentDispositionReceiver&) = delete;
  ContentDispositionReceiver& operator=(const ContentDispositionReceiver&) = delete;

  // Forgets the previous value.
  void Start() override;
  void Special(unsigned char c) override;
  // The first word is the disposition type, a word after ";" a parameter
  // name, a word after "=" that parameter's value; other words are dropped.
  DataReceiver& Atom() override;
  void End() override;
  // The receiver of a parameter's value; a repeated parameter keeps its last
  // value.
  DataReceiver& Parameter(UTF8Ref name);

  UTF8Ref DispositionType() const noexcept { return type_.Ref(); }
  UTF8Ref Name() const noexcept { return name_.Ref(); }
  UTF8Ref FileName() const noexcept { return fileName_.Ref(); }
  // The parameters other than "name" and "filename".
  const ParameterMap& Parameters() const noexcept { return parameters_; }

private:
  // Collects a token's bytes into one of the texts, replacing it.
  class Collector : public DataReceiver {
  public:
    void Start() override;
    void Receive(ConstData range) override;
    void End() override {}

    AutoUString<UTF8>* target = nullptr;
  };

  // Points the value of the named parameter at its text and empties it.
  void SelectValue(UTF8Ref name);
  // Stores a finished value of another parameter in the map.
  void StoreParameter();
  DataReceiver& CollectInto(AutoUString<UTF8>& text);

  AutoUString<UTF8> fileName_;
  AutoUString<UTF8> name_;
  AutoUString<UTF8> type_;
  ParameterMap parameters_;
  Collector collector_;
  AutoUString<UTF8> parameterName_;  // of the other parameter being read
  AutoUString<UTF8> scratch_;        // the last word after ";"
  AutoUString<UTF8> otherValue_;
  AutoUString<UTF8>* value_ = nullptr;  // the text of the value being read
  bool otherPending_ = false;
  unsigned char lastSpecial_ = ' ';
};

// The events of a JSON text as JSONParser finds them, in document order. The
// text of a member name or string arrives through Text between its Start and
// End event, unescaped and possibly in several pieces (none for an empty one);
// each piece is valid only during the call.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

class JSONReceiver {
public:
  virtual ~JSONReceiver() = default;
  virtual void StartDocument() = 0;
  virtual void EndDocument() = 0;
  virtual void StartObject() = 0;
  virtual void EndObject() = 0;
  virtual void StartArray() = 0;
  virtual void EndArray() = 0;
  virtual void StartMemberName() = 0;
  virtual void EndMemberName() = 0;
  virtual void StartString() = 0;
  virtual void EndString() = 0;
  virtual void Text(UTF8Ref text) = 0;
  virtual void Integer(std::int64_t value) = 0;
  virtual void Float(double value) = 0;
  virtual void Bool(bool value) = 0;
  virtual void Null() = 0;
};

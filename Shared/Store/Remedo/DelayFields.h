// The optional delay of a content item or retrieved property: an interval in
// microseconds. Stored objects keep it in the field "Delay" as interval text
// (the first such field counts); the XML form is a "Delay" child holding an
// XML duration (the last such child counts).
#pragma once

#include <cstdint>
#include <optional>

class DatabaseObject;
class XMLElement;
class XMLWriter;

class DelayFields {
public:
  const std::optional<std::int64_t>& GetDelay() const noexcept { return delay_; }
  void SetDelay(std::optional<std::int64_t> delay) noexcept { delay_ = delay; }

  // Absent when the element has no "Delay" child. A value that is no XML
  // duration raises the duration parser's error.
  void ReadXML(const XMLElement& element);
  // Nothing when absent.
  void WriteXML(XMLWriter& writer) const;

private:
  std::optional<std::int64_t> delay_;
};

// Absent when the object has no "Delay" field; a text that is no interval
// raises the interval parser's error.
void ReadDelayFields(const DatabaseObject& object, DelayFields& fields);
// Sets "Delay" only when a delay is present.
void WriteDelayFields(const DelayFields& fields, DatabaseObject& object);

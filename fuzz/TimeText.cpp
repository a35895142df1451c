// Time and interval texts: dates and times in every form the programs read
// (mail-style, compact, XML), time intervals and XML durations, each parsed
// value formatted again.
#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Dates/TimeZone.h"
#include "Shared/Portable/Dates/XMLDates.h"
#include "Shared/Portable/Dates/XMLDuration.h"
#include "Shared/Portable/Grammar/TimeInterval.h"
#include "Shared/Portable/Grammar/TimeParsing.h"
#include "fuzz/FuzzSupport.h"

#include <exception>
#include <functional>

namespace {

void Try(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const UTF8Ref text = FuzzText(data, size);
  Try([&] { (void)FormatDateTime(ParseDateTime(text)); });
  Try([&] { (void)FormatDateTimeISO(ParseDateTime(text, TimeZone(-18000))); });
  Try([&] { (void)FormatDate(ParseDate(text)); });
  Try([&] { (void)FormatTimeOfDay(ParseTimeOfDay(text)); });
  Try([&] { (void)ParseZonedTimeOfDay(text); });
  Try([&] { (void)FormatDateTime(ParseCompactDateTime(text, TimeZone(3600))); });
  Try([&] { (void)FormatTimeInterval(ParseTimeInterval(text)); });
  Try([&] {
    if (const auto interval = TryParseTimeInterval(text)) (void)FormatTimeInterval(*interval);
  });
  Try([&] { (void)ParseXMLDateTime(text); });
  Try([&] { (void)FormatDateISO(ParseXMLDate(text)); });
  Try([&] { (void)FormatTimeInterval(ParseXMLDuration(text)); });
  return 0;
}

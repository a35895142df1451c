#include "Shared/Sites/UpdateSiteSubscription.h"

#include "Shared/Database/Interface/JSONErrorResponse.h"
#include "Shared/Database/Interface/ServerDataContext.h"
#include "Shared/Database/Interface/ServerDataUser.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/DataReader.h"
#include "Shared/Sites/SiteSubscription.h"

#include <array>
#include <string>

namespace {

std::uint32_t ReadUnsigned32(DataReader& body) {
  std::array<std::uint8_t, 4> bytes{};
  body.Read(MutableData(bytes.data(), bytes.data() + bytes.size()));
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::uint8_t ReadByte(DataReader& body) {
  std::uint8_t byte = 0;
  body.Read(MutableData(&byte, &byte + 1));
  return byte;
}

}  // namespace

AutoUString<UTF8> DeserializeString(DataReader& body) {
  const std::uint32_t length = ReadUnsigned32(body);
  std::string bytes;
  // Read in steps, so that a length the body does not hold fails at its
  // end instead of reserving the whole claimed size first.
  constexpr std::size_t Step = 64 * 1024;
  std::size_t remaining = length;
  while (remaining > 0) {
    const std::size_t part = remaining < Step ? remaining : Step;
    const std::size_t at = bytes.size();
    bytes.resize(at + part);
    auto* begin = reinterpret_cast<std::uint8_t*>(bytes.data() + at);
    body.Read(MutableData(begin, begin + part));
    remaining -= part;
  }
  return AutoUString<UTF8>(UTF8Ref(bytes));
}

AutoUString<UTF8> DeserializeURL(DataReader& body) { return DeserializeString(body); }

void UpdateSiteSubscription(const ServerDataContext& context, DataReader& body, std::uint64_t) {
  if (!context.User().IsMaster()) throw MakeAccessDeniedResponse();
  const auto siteID = static_cast<std::int32_t>(ReadUnsigned32(body));
  const AutoUString<UTF8> undecoratedName = DeserializeString(body);
  const AutoUString<UTF8> siteURL = DeserializeURL(body);
  const AutoUString<UTF8> masthead = DeserializeString(body);
  const std::uint8_t subscriptionMode = ReadByte(body);
  const AutoUString<UTF8> subscribeAction = DeserializeString(body);
  const AutoUString<UTF8> unsubscribeAction = DeserializeString(body);
  const AutoUString<UTF8> subscriptionGroup = DeserializeString(body);

  try {
    VerifyMastheadSignature(masthead.Ref());
  } catch (const DebuggableException& failure) {
    throw MakeJSONErrorResponse(400, UTF8Ref(UnverifiedMastheadFormat), failure.GetMessage());
  }
  SubscribeSite(context.Connection(), siteID, undecoratedName.Ref(), siteURL.Ref(), masthead.Ref(), subscriptionMode,
                subscribeAction.Ref(), unsubscribeAction.Ref(), ConstData(subscriptionGroup.Ref().View()), 0);
}

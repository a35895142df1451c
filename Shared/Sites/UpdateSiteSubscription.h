// The server data resource "update-site-subscription": a master operator
// subscribes the server to a site. The body is little-endian: site ID (32
// bits), undecorated name, site URL, masthead (sized texts), subscription
// mode (one byte), subscribe action, unsubscribe action, subscription group
// (sized texts). A masthead that fails verification is answered with 400 and
// a JSON error before any database work.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

class DataReader;
class ServerDataContext;

inline constexpr char UnverifiedMastheadFormat[] = "The masthead signature could not be verified: {message}";

// A sized text: a 32-bit length, then that many bytes. NoMoreData when the
// body ends first.
AutoUString<UTF8> DeserializeString(DataReader& body);
// A sized text holding a URL.
AutoUString<UTF8> DeserializeURL(DataReader& body);

// POST handler. Throws the HTTPResponse to send for a caller who is not a
// master operator (403) and for an unverified masthead (400); otherwise the
// server data layer completes the response.
void UpdateSiteSubscription(const ServerDataContext& context, DataReader& body, std::uint64_t bodyLength);

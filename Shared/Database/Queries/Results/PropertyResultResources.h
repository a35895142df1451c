// The server data resources of property results: "property-results" (GET,
// exactly one "cid" or "rpid"), "differenced-property-results" (GET, a
// "sequence" range and any number of selectors) and
// "property-results-of-computers" (POST, a body of computer IDs). Each answers
// with the server data row stream.
#pragma once

#include <cstdint>

class DataReader;
class ServerDataContext;
class ServerDataUser;

// 0 for a caller entitled to every computer's results, else its UserID.
std::int32_t PropertyResultUserID(const ServerDataUser& user);

// Body: the rows and 0x00.
void ServePropertyResults(const ServerDataContext& context);
// Body: the changed rows, 0x00, the visible computer IDs, 0x00.
void ServeDifferencedPropertyResults(const ServerDataContext& context);
// The request body is a 32-bit count and that many 32-bit computer IDs
// (little-endian), `bodyLength` bytes in all; a count the body cannot hold is
// refused with 400 before anything is read or sent. Body: the rows of the
// visible computers, 0x00, the requested computers that are not visible, 0x00.
void ServePropertyResultsOfComputers(const ServerDataContext& context, DataReader& body, std::uint64_t bodyLength);

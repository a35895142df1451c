// The server's record of the computers registered with it, directly or
// through relays below it: the one place the rest of the server asks whether
// a computer is registered. Every operation may be called from many threads
// at once; each works on its own database connection.
#pragma once

#include <cstdint>

class ClientRegistrationList {
public:
  ClientRegistrationList() = default;
  ClientRegistrationList(const ClientRegistrationList&) = delete;
  ClientRegistrationList& operator=(const ClientRegistrationList&) = delete;
  virtual ~ClientRegistrationList() = default;

  // The computer registered here, not through another root server, within
  // the registration lifetime. Database failures reach the caller.
  virtual bool IsRecentlyRegistered(std::uint32_t computerID) const = 0;
};

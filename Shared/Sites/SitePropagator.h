// What one change to signed content needs to have its sites written again:
// the connection, the deployment's masthead, the server signing key and
// certificate with the certificates that go with it, a status sink, and the
// sites to queue. Built for one unit of work on one thread; the site set and
// the connection belong to the caller and must outlive it.
#pragma once

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"
#include "Shared/Sites/DummyStatusUpdater.h"

#include <any>

class DatabaseConnection;
class FileLocation;
class PropagationSiteSet;

class SitePropagator {
public:
  // Reads the masthead and the signing certificate (among deleted admin
  // fields too with `includingDeleted`), the key from its protected file and
  // the certificate's chain; the first failure propagates. The context is
  // the caller's record for the work, kept as a copy and not looked at.
  SitePropagator(DatabaseConnection& connection, PropagationSiteSet& sites, const FileLocation& signingKeyFile,
                 std::any context = {}, bool includingDeleted = false);
  SitePropagator(const SitePropagator&) = delete;
  SitePropagator& operator=(const SitePropagator&) = delete;

  // One PENDING_PROPAGATIONS row per site of the set; commits nothing.
  void QueuePropagation();

  const Masthead& GetMasthead() const noexcept { return masthead_; }
  EVP_PKEY* SigningKey() const noexcept { return signingKey_.get(); }
  X509* SigningCertificate() const noexcept { return signingCertificate_.get(); }
  const AutoX509Stack& SigningChain() const noexcept { return signingChain_; }
  const DateTime& StartTime() const noexcept { return startTime_; }
  PropagationSiteSet& Sites() const noexcept { return sites_; }
  DatabaseConnection& Connection() const noexcept { return connection_; }
  const std::any& Context() const noexcept { return context_; }
  DummyStatusUpdater& Status() noexcept { return status_; }

private:
  DateTime startTime_;
  PropagationSiteSet& sites_;
  DatabaseConnection& connection_;
  std::any context_;
  DummyStatusUpdater status_;
  Masthead masthead_;
  AutoEVPKey signingKey_;
  AutoX509 signingCertificate_;
  AutoX509Stack signingChain_;
};

#include "Shared/Sites/SitePropagator.h"

#include "Shared/Database/Certificates/CertificateChain.h"
#include "Shared/Database/DatabaseSecurityData.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Zendrel/OpenSSL/PrivateKeyFile.h"
#include "Shared/Sites/PropagationSite.h"
#include "Shared/Sites/ServerSigningCertificates.h"

SitePropagator::SitePropagator(DatabaseConnection& connection, PropagationSiteSet& sites,
                               const FileLocation& signingKeyFile, std::any context, bool includingDeleted)
    : startTime_(DateTime::NowUniversal()),
      sites_(sites),
      connection_(connection),
      context_(std::move(context)),
      masthead_(includingDeleted ? GetDatabaseMastheadIncludingDeleted(connection) : GetDatabaseMasthead(connection)),
      signingKey_(ReadPrivateKeyFile(signingKeyFile, true)),
      signingCertificate_(includingDeleted ? ReadServerSigningCertificateIncludingDeleted(connection)
                                           : ReadServerSigningCertificate(connection)),
      signingChain_(BuildCertificateChain(connection, signingCertificate_.get())) {}

void SitePropagator::QueuePropagation() { InsertPendingPropagations(connection_, sites_); }

// The registrar certificates of the action-site authority against which the
// programs recognise certificates the authority issued. They are trust
// anchors of the deployment, not part of the program: each is a DER file
// named by a setting, read only when nobody but the service account (or root)
// can change it.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

enum class BuiltInRegistrar { OlderOne, OlderTwo, Newer };

// The setting "Hestral Server\Certificates" RegistrarOlderOneFile,
// RegistrarOlderTwoFile or RegistrarNewerFile; by default
// /etc/hestral/registrar-older-one.der, -older-two.der or -newer.der.
FileLocation BuiltInRegistrarCertificateFile(BuiltInRegistrar which);

// The certificate of that file. BIO_read_filenameFailed when it cannot be
// opened, UntrustedAnchorFile when others can change it, CreateX509Failed when
// it does not hold one DER certificate.
AutoX509 BuiltInRegistrarCertificate(BuiltInRegistrar which);

// The one DER certificate of any trust-anchor file, with the same failures.
AutoX509 ReadTrustAnchorCertificate(const FileLocation& file);
// The file does not exist: the deployment has no such anchor.
bool TrustAnchorFileMissing(const FileLocation& file);

struct BuiltInIssuer {
  bool builtInRegistrar = false;  // issued by any of the three
  bool newerRegistrar = false;    // issued by the newer one
};

// Compares the certificate's issuer name exactly with the subjects of the
// older registrars, then of the newer one. A registrar whose file does not
// exist is not in the deployment and matches nothing; any other failure to
// read one is raised.
BuiltInIssuer FindBuiltInIssuer(X509* certificate);

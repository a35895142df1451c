// The deployment's trust anchors for mastheads, settings of "Hestral
// Server\Certificates": the registrar names the masthead checks recognise and
// the root certificates, DER files read only when nobody but the service
// account (or root) can change them.
#pragma once

#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

#include <string>

// The prefix of the enterprise-site registrar's common name
// (EnterpriseRegistrarPrefix; default "Hestral Enterprise Sites:").
std::string EnterpriseRegistrarPrefix();
// The prefix of the action-site registrar's common name (ActionRegistrarPrefix;
// default "Hestral Action Sites:").
std::string ActionRegistrarPrefix();
// The prefix of the test registrar's common name (TestRegistrarName; default
// "Hestral Test Sites").
std::string TestRegistrarName();
// The whole common name of the consumer registrar (ConsumerRegistrarName;
// default "Hestral Consumers").
std::string ConsumerRegistrarName();

enum class MastheadRoot { Main, SHA1 };

// The root's certificate (MainRootFile, default /etc/hestral/main-root.der;
// SHA1RootFile, default /etc/hestral/sha1-root.der), or null when its file
// does not exist: the deployment has no such root. Other failures to read it
// are raised.
AutoX509 MastheadRootCertificate(MastheadRoot which);

// The certificates of the deployment's client certificate authority stored in
// the CERTIFICATES table: several when the authority was replaced. Their
// subject is exactly "/CN=Client Certificate Authority".
#pragma once

#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"

#include <string_view>

class DatabaseConnection;

inline constexpr std::string_view ClientCertificateAuthoritiesSelect =
    "select Certificate from CERTIFICATES where Subject = '/CN=Client Certificate Authority'";

// In row order; CreateX509Failed for a row that holds no DER certificate.
AutoX509Stack GetClientCertificateAuthorities(DatabaseConnection& connection);

// Puts a certificate into CERTIFICATES for tests, under its subject in the
// table's one-line form, as the certificate store adds certificates.
#pragma once

#include "Shared/Database/Certificates/CertificateChain.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <string>

inline void StoreCertificateRow(DatabaseConnection& connection, X509* certificate) {
  std::string hex;
  for (const std::uint8_t byte : CertificateToDER(certificate)) {
    static const char digits[] = "0123456789abcdef";
    hex += digits[byte >> 4];
    hex += digits[byte & 15];
  }
  const auto line = [](const X509_NAME* name) { return std::string(CertificateNameLine(name).Ref().View()); };
  ODBCStatement(connection.GetODBCConnection())
      .ExecuteDirect("INSERT INTO CERTIFICATES (SHA1Hash, Subject, Issuer, SerialNumber, Certificate, ManyVersion) "
                     "VALUES (substring(sha256(decode('" + hex + "', 'hex')) from 1 for 20), '" +
                     line(Crypto::X509_get_subject_name(certificate)) + "', '" +
                     line(Crypto::X509_get_issuer_name(certificate)) + "', " +
                     std::to_string(CertificateSerialNumber(certificate)) + ", decode('" + hex +
                     "', 'hex'), ''::bytea)");
}

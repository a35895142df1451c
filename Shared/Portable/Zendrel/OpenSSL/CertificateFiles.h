// Single certificates in PEM files and PEM texts. The readers take the first
// certificate of the input and require the library to be initialised.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

class FileLocation;

// BIO_read_filenameFailed when the file cannot be opened, PEMReadX509Failed
// when it holds no PEM certificate.
AutoX509 ReadCertificatePEMFile(const FileLocation& file);
// Whether ReadCertificatePEMFile would succeed; never raises.
bool IsPEMCertificateFile(const FileLocation& file) noexcept;
// PEMReadX509Failed.
AutoX509 ReadCertificatePEMBytes(ConstData pem);
// Creates or empties the file and writes one PEM block; BIO_write_filenameFailed,
// PEMWriteX509Failed.
void WriteCertificatePEMFile(const X509* certificate, const FileLocation& file);

// What the servers take from the deployment's masthead file at start-up: the
// encryption certificate and the FIPS requirement. The FIPS flag is read
// before the library is bound, without the signature; the program must then
// confirm it against the verified masthead (ConfirmMastheadFIPSChoice).
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

class FileLocation;

// The masthead has no encryption-certificate part.
class NoEncryptionCertificateFound : public DebuggableException {};

// The FIPS mode the program chose from the unverified masthead is not the one
// the verified masthead asks for.
class MastheadFIPSChoiceMismatch : public ExceptionPL {
public:
  explicit MastheadFIPSChoiceMismatch(bool chosen);
};

// The masthead kinds whose encryption certificate a server takes: enterprise
// and action sites.
inline constexpr std::uint32_t EncryptionCertificateMastheadKinds = 7;

// Reads and verifies the masthead, then reads one PEM certificate from its
// encryption-certificate part: NoEncryptionCertificateFound without that
// part, PEMReadX509Failed when it holds no certificate; the masthead and
// signature errors pass through.
AutoX509 ReadEncryptionCertificate(const FileLocation& mastheadFile);
AutoX509 ReadEncryptionCertificate(ConstData mastheadText);

// Whether the masthead's require-FIPS header is set. The signature is neither
// checked nor needed, so this runs before the library is bound; the result is
// only a choice to confirm later.
bool MastheadFileRequiresFIPS(const FileLocation& mastheadFile);

// Reads and verifies the masthead and raises MastheadFIPSChoiceMismatch when
// its FIPS requirement differs from the mode chosen at start-up; the caller
// stops the program on it.
void ConfirmMastheadFIPSChoice(const FileLocation& mastheadFile, bool chosen);

// Stacks of revocation lists and their persistent form, DER [1] IMPLICIT SET
// OF CertificateList (the revocation-list file and database column), and the
// CRL and certificate-stack files of a site. A stack owns its CRLs.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509CRL.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class FileLocation;
struct stack_st_X509_CRL;
using X509CRLStack = struct stack_st_X509_CRL;

// Frees the stack and every CRL on it; nothing for null.
void FreeCRLStack(X509CRLStack* stack) noexcept;

struct CRLStackDeleter {
  void operator()(X509CRLStack* stack) const noexcept { FreeCRLStack(stack); }
};
using AutoCRLStack = std::unique_ptr<X509CRLStack, CRLStackDeleter>;

// CreateX509_CRLStackFailed.
AutoCRLStack NewCRLStack();
// A new stack of duplicates, in order.
AutoCRLStack DuplicateCRLStack(const X509CRLStack* stack);
int CRLCount(const X509CRLStack* stack) noexcept;
X509_CRL* CRLAt(const X509CRLStack* stack, int index) noexcept;
// The stack takes the CRL, also when pushing fails. AddX509_CRLFailed.
void PushCRL(X509CRLStack* stack, AutoX509CRL crl);
// Removes this CRL object and frees it. RemoveX509_CRLFailed when the stack
// does not hold it.
void RemoveCRLFromStack(X509CRLStack* stack, X509_CRL* crl);

// Appends the CRLs of the set form. ReadX509_CRLStackFailed.
void ReadCRLStack(ConstData der, X509CRLStack* stack);
std::size_t CRLStackDERSize(const X509CRLStack* stack);
// Writes at output.begin and moves it past; a shorter range raises
// DataOverflow, nothing written WriteX509_CRLStackFailed.
void WriteCRLStack(MutableData& output, const X509CRLStack* stack);
std::string CRLStackToString(const X509CRLStack* stack);

// A CRL file (such as the site's "ComputersRevoked.crl"): never raises for a
// missing, oversized or undecodable file, but gives an empty CRL, calling the
// log, when given, with "Failed to read the ComputersRevoked.crl." when the
// content did not decode.
AutoX509CRL ReadCRLFile(const FileLocation& location, const std::function<void(const char*)>& log = {});
// Creates or replaces the file with the CRL's DER form, in place.
void WriteCRLFile(const X509_CRL* crl, const FileLocation& location);
// Creates or replaces the file with the stack's [1] IMPLICIT SET OF
// Certificate form, in place.
void WriteCertificateStackFile(const X509Stack* certificates, const FileLocation& location);

#include "Shared/Portable/Zendrel/OpenSSL/CRLStack.h"

#include "Shared/Portable/Files/FileItem.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FilePumps.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Files/FileWriter.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Text/TextExceptions.h"
#include "Shared/Portable/Zendrel/OpenSSL/ASN1SetTemplates.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <climits>

namespace {

stack_st* Raw(const X509CRLStack* stack) { return reinterpret_cast<stack_st*>(const_cast<X509CRLStack*>(stack)); }

void FreeCRLElement(void* crl) { FreeCRL(static_cast<X509_CRL*>(crl)); }

constexpr std::uint64_t kLargestCRLFile = 0xFFFFFFFFULL;

// Creates or empties the file in place and writes the bytes through to the disk.
void WriteBytesToFile(const FileLocation& location, ConstData bytes) {
  WindowsPlatform::FileWritingPath file;
  file.CreateAlways(location);
  FileWriter(file, 0).Write(bytes);
  file.Flush();
  file.Close();
}

}  // namespace

void FreeCRLStack(X509CRLStack* stack) noexcept {
  if (stack != nullptr) Crypto::OPENSSL_sk_pop_free(Raw(stack), &FreeCRLElement);
}

AutoCRLStack NewCRLStack() {
  AutoCRLStack stack(reinterpret_cast<X509CRLStack*>(Crypto::OPENSSL_sk_new_null()));
  if (!stack) throw CreateX509_CRLStackFailed();
  return stack;
}

AutoCRLStack DuplicateCRLStack(const X509CRLStack* stack) {
  AutoCRLStack copy = NewCRLStack();
  for (int i = 0; i < CRLCount(stack); ++i) PushCRL(copy.get(), DuplicateCRL(CRLAt(stack, i)));
  return copy;
}

int CRLCount(const X509CRLStack* stack) noexcept { return stack == nullptr ? 0 : Crypto::OPENSSL_sk_num(Raw(stack)); }

X509_CRL* CRLAt(const X509CRLStack* stack, int index) noexcept {
  return static_cast<X509_CRL*>(Crypto::OPENSSL_sk_value(Raw(stack), index));
}

void PushCRL(X509CRLStack* stack, AutoX509CRL crl) {
  if (Crypto::OPENSSL_sk_push(Raw(stack), crl.get()) <= 0) throw AddX509_CRLFailed();
  crl.release();
}

void RemoveCRLFromStack(X509CRLStack* stack, X509_CRL* crl) {
  for (int i = 0; i < CRLCount(stack); ++i) {
    if (CRLAt(stack, i) == crl) {
      FreeCRL(static_cast<X509_CRL*>(Crypto::OPENSSL_sk_delete(Raw(stack), i)));
      return;
    }
  }
  throw RemoveX509_CRLFailed();
}

void ReadCRLStack(ConstData der, X509CRLStack* stack) {
  if (der.Length() > static_cast<std::size_t>(LONG_MAX)) throw ReadX509_CRLStackFailed();
  const unsigned char* cursor = der.begin;
  AutoCRLStack decoded(reinterpret_cast<X509CRLStack*>(
      Crypto::ASN1_item_d2i(nullptr, &cursor, static_cast<long>(der.Length()), CRLSetItem())));
  if (!decoded || cursor != der.end) throw ReadX509_CRLStackFailed();
  while (CRLCount(decoded.get()) > 0) {
    AutoX509CRL crl(static_cast<X509_CRL*>(Crypto::OPENSSL_sk_delete(Raw(decoded.get()), 0)));
    PushCRL(stack, std::move(crl));
  }
}

std::size_t CRLStackDERSize(const X509CRLStack* stack) {
  const int length = Crypto::ASN1_item_i2d(reinterpret_cast<const ASN1_VALUE_st*>(stack), nullptr, CRLSetItem());
  if (length <= 0) throw WriteX509_CRLStackFailed();
  return static_cast<std::size_t>(length);
}

void WriteCRLStack(MutableData& output, const X509CRLStack* stack) {
  if (output.Length() < CRLStackDERSize(stack)) throw DataOverflow();
  unsigned char* cursor = output.begin;
  if (Crypto::ASN1_item_i2d(reinterpret_cast<const ASN1_VALUE_st*>(stack), &cursor, CRLSetItem()) <= 0)
    throw WriteX509_CRLStackFailed();
  output.begin = cursor;
}

std::string CRLStackToString(const X509CRLStack* stack) {
  std::string der(CRLStackDERSize(stack), '\0');
  MutableData output(der.data(), der.size());
  WriteCRLStack(output, stack);
  return der;
}

AutoX509CRL ReadCRLFile(const FileLocation& location, const std::function<void(const char*)>& log) {
  FileItem item;
  if (!item.Probe(location) || item.IsDirectory() || item.Size() > kLargestCRLFile) return NewCRL();
  try {
    std::string content;
    StringReceiver receiver(content);
    SendFileRangeToReceiver(location, receiver, 0, item.Size());
    return ReadCRL(ConstData(content));
  } catch (const std::exception&) {
    Crypto::ERR_clear_error();
    if (log) log("Failed to read the ComputersRevoked.crl.");
    return NewCRL();
  }
}

void WriteCRLFile(const X509_CRL* crl, const FileLocation& location) {
  const std::vector<std::uint8_t> der = CRLToDER(crl);
  WriteBytesToFile(location, ConstData(der.data(), der.size()));
}

void WriteCertificateStackFile(const X509Stack* certificates, const FileLocation& location) {
  std::vector<std::uint8_t> der(X509StackDERSize(certificates));
  MutableData output(der.data(), der.size());
  WriteX509StackDER(certificates, output);
  WriteBytesToFile(location, ConstData(der.data(), der.size()));
}

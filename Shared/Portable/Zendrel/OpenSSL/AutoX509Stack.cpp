#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"

#include "Shared/Portable/Text/TextExceptions.h"
#include "Shared/Portable/Zendrel/OpenSSL/ASN1SetTemplates.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// Types and constants only.
#include <openssl/bio.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <climits>
#include <set>
#include <utility>

namespace {

stack_st* Raw(const X509Stack* stack) { return reinterpret_cast<stack_st*>(const_cast<X509Stack*>(stack)); }

int CountOf(const X509Stack* stack) { return stack != nullptr ? Crypto::OPENSSL_sk_num(Raw(stack)) : 0; }

X509* ElementOf(const X509Stack* stack, int index) {
  return static_cast<X509*>(Crypto::OPENSSL_sk_value(Raw(stack), index));
}

void FreeElement(void* certificate) { Crypto::X509_free(static_cast<X509*>(certificate)); }

struct LibraryOrder {
  bool operator()(const X509* a, const X509* b) const { return Crypto::X509_cmp(a, b) < 0; }
};

}  // namespace

void FreeX509Stack(X509Stack* stack) noexcept {
  if (stack != nullptr) Crypto::OPENSSL_sk_pop_free(Raw(stack), &FreeElement);
}

AutoX509Stack::AutoX509Stack() : stack_(reinterpret_cast<X509Stack*>(Crypto::OPENSSL_sk_new_null())) {
  if (stack_ == nullptr) throw CreateX509StackFailed();
}

AutoX509Stack::AutoX509Stack(const X509Stack* certificates) : AutoX509Stack() { PushAll(certificates); }

AutoX509Stack::AutoX509Stack(const X509Stack* first, const X509Stack* second) : AutoX509Stack() {
  PushAll(first);
  PushAll(second);
}

AutoX509Stack AutoX509Stack::Adopt(X509Stack* stack) noexcept { return AutoX509Stack(stack, Adopting{}); }

AutoX509Stack::AutoX509Stack(AutoX509Stack&& other) noexcept : stack_(std::exchange(other.stack_, nullptr)) {}

AutoX509Stack& AutoX509Stack::operator=(AutoX509Stack&& other) noexcept {
  if (this != &other) {
    FreeX509Stack(stack_);
    stack_ = std::exchange(other.stack_, nullptr);
  }
  return *this;
}

AutoX509Stack::~AutoX509Stack() { FreeX509Stack(stack_); }

int AutoX509Stack::Count() const noexcept { return CountOf(stack_); }

void AutoX509Stack::Push(X509* certificate) {
  if (stack_ == nullptr || certificate == nullptr) throw PushX509Failed();
  Crypto::X509_up_ref(certificate);
  if (Crypto::OPENSSL_sk_push(Raw(stack_), certificate) <= 0) {
    Crypto::X509_free(certificate);
    throw PushX509Failed();
  }
}

void AutoX509Stack::PushAll(const X509Stack* other) {
  const int count = CountOf(other);
  for (int i = 0; i < count; ++i)
    if (X509* certificate = ElementOf(other, i)) Push(certificate);
}

bool AutoX509Stack::PushUnique(X509* certificate) {
  const int count = Count();
  for (int i = 0; i < count; ++i)
    if (Crypto::X509_cmp(ElementOf(stack_, i), certificate) == 0) return false;
  Push(certificate);
  return true;
}

AutoX509Stack AutoX509Stack::Union(const X509Stack* a, const X509Stack* b) {
  std::set<X509*, LibraryOrder> distinct;
  for (const X509Stack* stack : {a, b}) {
    const int count = CountOf(stack);
    for (int i = 0; i < count; ++i)
      if (X509* certificate = ElementOf(stack, i)) distinct.insert(certificate);
  }
  AutoX509Stack result;
  for (X509* certificate : distinct) result.Push(certificate);
  return result;
}

X509* AutoX509Stack::FindIssuer(X509* certificate) const {
  if (stack_ == nullptr || certificate == nullptr) throw FindIssuerCertificateFailed();
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    X509* candidate = ElementOf(stack_, i);
    if (Crypto::X509_check_issued(candidate, certificate) == X509_V_OK) return candidate;
  }
  throw FindIssuerCertificateFailed();
}

AutoX509 AutoX509Stack::At(int index) const {
  if (index < 0 || index >= Count()) throw InvalidIndexForX509Stack();
  X509* certificate = ElementOf(stack_, index);
  if (certificate != nullptr) Crypto::X509_up_ref(certificate);
  return AutoX509(certificate);
}

AutoX509Stack ReadX509StackPEM(BIO* bio) {
  AutoX509Stack stack;
  stack.Push(ReadCertificatePEM(bio).get());
  while (Crypto::BIO_ctrl(bio, BIO_CTRL_EOF, 0, nullptr) == 0) {
    AutoX509 next = ReadOptionalCertificatePEM(bio);
    if (!next) break;
    stack.Push(next.get());
  }
  return stack;
}

AutoX509Stack X509StackFromDER(ConstData der) {
  if (der.Length() > static_cast<std::size_t>(LONG_MAX)) throw ReadX509StackFailed();
  const unsigned char* cursor = der.begin;
  ASN1_VALUE* value =
      Crypto::ASN1_item_d2i(nullptr, &cursor, static_cast<long>(der.Length()), CertificateSetItem());
  if (value == nullptr) throw ReadX509StackFailed();
  return AutoX509Stack::Adopt(reinterpret_cast<X509Stack*>(value));
}

std::size_t X509StackDERSize(const X509Stack* stack) {
  const int length = Crypto::ASN1_item_i2d(reinterpret_cast<const ASN1_VALUE*>(stack), nullptr, CertificateSetItem());
  return length > 0 ? static_cast<std::size_t>(length) : 0;
}

void WriteX509StackDER(const X509Stack* stack, MutableData& output) {
  const std::size_t size = X509StackDERSize(stack);
  if (size == 0) return;
  if (output.Length() < size) throw DataOverflow();
  unsigned char* cursor = output.begin;
  Crypto::ASN1_item_i2d(reinterpret_cast<const ASN1_VALUE*>(stack), &cursor, CertificateSetItem());
  output.begin = cursor;
}

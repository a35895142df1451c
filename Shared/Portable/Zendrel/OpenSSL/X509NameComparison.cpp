#include "Shared/Portable/Zendrel/OpenSSL/X509NameComparison.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Zendrel/OpenSSL/ASN1OctetString.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/FileBIO.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// Types and constants only.
#include <openssl/asn1.h>
#include <openssl/objects.h>
#include <openssl/x509v3.h>

#include <sys/stat.h>

#include <cerrno>

namespace {

constexpr char kDefaultPairsFile[] = "/etc/hestral/equivalent-certificates.pem";

bool IsWhiteSpace(std::uint8_t byte) { return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n'; }

int Lowered(std::uint8_t byte) { return LowerCaseTable()[byte]; }

ConstData Trimmed(ConstData text) {
  while (text.begin < text.end && IsWhiteSpace(*text.begin)) ++text.begin;
  while (text.begin < text.end && IsWhiteSpace(text.end[-1])) --text.end;
  return text;
}

int CompareValues(const X509_NAME_ENTRY* a, const X509_NAME_ENTRY* b) {
  const ASN1_STRING* aValue = Crypto::X509_NAME_ENTRY_get_data(a);
  const ASN1_STRING* bValue = Crypto::X509_NAME_ENTRY_get_data(b);
  const int aType = Crypto::ASN1_STRING_type(aValue);
  const int bType = Crypto::ASN1_STRING_type(bValue);
  if (aType != bType) return aType - bType;
  const ConstData aBytes = ASN1StringBytes(aValue);
  const ConstData bBytes = ASN1StringBytes(bValue);
  if (aType == V_ASN1_PRINTABLESTRING) return CompareNoCaseSpaceNormalized(aBytes, bBytes);
  if (aType == V_ASN1_IA5STRING && Crypto::OBJ_obj2nid(Crypto::X509_NAME_ENTRY_get_object(a)) == NID_pkcs9_emailAddress)
    return CompareNoCase(aBytes, bBytes);
  if (aBytes.Length() != bBytes.Length())
    return static_cast<int>(aBytes.Length()) - static_cast<int>(bBytes.Length());
  return ConstData::Compare(aBytes, bBytes);
}

X509* CertificateOf(const X509_OBJECT* object) {
  return object != nullptr ? Crypto::X509_OBJECT_get0_X509(object) : nullptr;
}

X509_CRL* CRLOf(const X509_OBJECT* object) {
  return object != nullptr ? Crypto::X509_OBJECT_get0_X509_CRL(object) : nullptr;
}

// 1 certificate, 2 CRL, 0 anything else: the library's own numbering of kinds.
int KindOf(const X509_OBJECT* object) {
  if (CertificateOf(object) != nullptr) return X509_LU_X509;
  if (CRLOf(object) != nullptr) return X509_LU_CRL;
  return X509_LU_NONE;
}

// Repeats the check with the authority key identifier's first directory name
// read as the issuer's own issuer name, when the two are equal by
// CompareX509Names; the name is put back afterwards.
int RetryIssuedWithAuthorityName(X509* candidate, X509* issuer, int result) {
  const GENERAL_NAMES* names = Crypto::X509_get0_authority_issuer(candidate);
  const stack_st* stack = reinterpret_cast<const stack_st*>(names);
  if (stack == nullptr || Crypto::OPENSSL_sk_num(stack) < 1) return result;
  GENERAL_NAME* first = nullptr;
  for (int i = 0; i < Crypto::OPENSSL_sk_num(stack); ++i) {
    auto* name = static_cast<GENERAL_NAME*>(Crypto::OPENSSL_sk_value(stack, i));
    if (name != nullptr && name->type == GEN_DIRNAME) {
      first = name;
      break;
    }
  }
  X509_NAME* issuerIssuer = Crypto::X509_get_issuer_name(issuer);
  if (first == nullptr || CompareX509Names(first->d.directoryName, issuerIssuer) != 0) return result;
  X509_NAME* previous = first->d.directoryName;
  first->d.directoryName = issuerIssuer;
  const int retried = Crypto::X509_check_issued(issuer, candidate);
  first->d.directoryName = previous;
  return retried;
}

int CheckIssued(X509_STORE_CTX* context, X509* certificate, X509* issuer) {
  AutoX509 copy;
  X509* candidate = certificate;
  const X509_NAME* issuerSubject = Crypto::X509_get_subject_name(issuer);
  const X509_NAME* named = Crypto::X509_get_issuer_name(certificate);
  if (Crypto::X509_NAME_cmp(issuerSubject, named) != 0 && CompareX509Names(issuerSubject, named) == 0) {
    copy = DuplicateX509(certificate);
    SetX509IssuerName(copy.get(), issuerSubject);
    candidate = copy.get();
  }
  int result = Crypto::X509_check_issued(issuer, candidate);
  if (result == X509_V_ERR_AKID_ISSUER_SERIAL_MISMATCH) {
    if (!copy) {
      copy = DuplicateX509(certificate);
      candidate = copy.get();
    }
    result = RetryIssuedWithAuthorityName(candidate, issuer, result);
  }
  if (result == X509_V_OK) return 1;
  if (context != nullptr &&
      (Crypto::X509_VERIFY_PARAM_get_flags(Crypto::X509_STORE_CTX_get0_param(context)) & X509_V_FLAG_CB_ISSUER_CHECK) != 0) {
    Crypto::X509_STORE_CTX_set_error(context, result);
    Crypto::X509_STORE_CTX_set_current_cert(context, certificate);
    if (const Crypto::VerifyCallback callback = Crypto::X509_STORE_CTX_get_verify_cb(context))
      return callback(0, context);
  }
  return 0;
}

}  // namespace

EquivalentCertificatePairs EquivalentCertificatePairs::FromFile(const FileLocation& location) {
  struct stat status {};
  EquivalentCertificatePairs pairs;
  if (::lstat(location.GetNativePath().c_str(), &status) != 0 && errno == ENOENT) return pairs;
  AutoBIO bio = OpenTrustAnchorFileBIO(location);
  AutoX509Stack stack = ReadX509StackPEM(bio.get());
  for (int i = 0; i + 1 < stack.Count(); i += 2) pairs.Add(stack.At(i), stack.At(i + 1));
  return pairs;
}

const EquivalentCertificatePairs& EquivalentCertificatePairs::Process() {
  // Name comparisons run inside the library's callbacks: nothing may escape.
  static const EquivalentCertificatePairs pairs = []() noexcept {
    try {
      const ConfigurationString file(ConfigurationScope::CompanyKey, "Hestral Server", "Certificates",
                                     "EquivalentCertificatePairsFile", kDefaultPairsFile);
      return FromFile(FileLocation(file.Value()));
    } catch (const std::exception& failure) {
      try {
        if (IsLogCategoryEnabled("critical"))
          LogLine("critical") << "Equivalent certificate pairs not used: " << failure.what();
      } catch (...) {
      }
    } catch (...) {
    }
    return EquivalentCertificatePairs();
  }();
  return pairs;
}

void EquivalentCertificatePairs::Add(AutoX509 certificate, AutoX509 reissue) {
  pairs_.emplace_back(std::move(certificate), std::move(reissue));
}

bool EquivalentCertificatePairs::Equivalent(const X509_NAME* a, const X509_NAME* b) const {
  for (const auto& [certificate, reissue] : pairs_) {
    const X509_NAME* first = Crypto::X509_get_subject_name(certificate.get());
    const X509_NAME* second = Crypto::X509_get_subject_name(reissue.get());
    const auto inPair = [&](const X509_NAME* name) {
      return CompareX509NameEntries(name, first) == 0 || CompareX509NameEntries(name, second) == 0;
    };
    if (inPair(a) && inPair(b)) return true;
  }
  return false;
}

int CompareNoCase(ConstData a, ConstData b) {
  if (a.Length() != b.Length()) return static_cast<int>(a.Length()) - static_cast<int>(b.Length());
  for (std::size_t i = 0; i < a.Length(); ++i) {
    const int difference = Lowered(a.begin[i]) - Lowered(b.begin[i]);
    if (difference != 0) return difference;
  }
  return 0;
}

int CompareNoCaseSpaceNormalized(ConstData a, ConstData b) {
  a = Trimmed(a);
  b = Trimmed(b);
  const std::uint8_t* p = a.begin;
  const std::uint8_t* q = b.begin;
  while (p < a.end && q < b.end) {
    if (IsWhiteSpace(*p) && IsWhiteSpace(*q)) {
      while (p < a.end && IsWhiteSpace(*p)) ++p;
      while (q < b.end && IsWhiteSpace(*q)) ++q;
      continue;
    }
    const int difference = Lowered(*p) - Lowered(*q);
    if (difference != 0) return difference;
    ++p;
    ++q;
  }
  return static_cast<int>(a.end - p) - static_cast<int>(b.end - q);
}

int CompareX509NameEntries(const X509_NAME* a, const X509_NAME* b) {
  const int aCount = a != nullptr ? Crypto::X509_NAME_entry_count(a) : 0;
  const int bCount = b != nullptr ? Crypto::X509_NAME_entry_count(b) : 0;
  for (int i = aCount - 1, j = bCount - 1; i >= 0 && j >= 0; --i, --j) {
    const X509_NAME_ENTRY* aEntry = Crypto::X509_NAME_get_entry(a, i);
    const X509_NAME_ENTRY* bEntry = Crypto::X509_NAME_get_entry(b, j);
    int result = CompareValues(aEntry, bEntry);
    if (result == 0) result = Crypto::X509_NAME_ENTRY_set(aEntry) - Crypto::X509_NAME_ENTRY_set(bEntry);
    if (result == 0)
      result = Crypto::OBJ_cmp(Crypto::X509_NAME_ENTRY_get_object(aEntry), Crypto::X509_NAME_ENTRY_get_object(bEntry));
    if (result != 0) return result;
  }
  return aCount - bCount;
}

int CompareX509Names(const X509_NAME* a, const X509_NAME* b, const EquivalentCertificatePairs& pairs) {
  if (pairs.Equivalent(a, b)) return 0;
  return CompareX509NameEntries(a, b);
}

int CompareX509Names(const X509_NAME* a, const X509_NAME* b) {
  return CompareX509Names(a, b, EquivalentCertificatePairs::Process());
}

int X509ObjectCompare(const X509_OBJECT* const* a, const X509_OBJECT* const* b) noexcept {
  const int aKind = KindOf(*a);
  const int bKind = KindOf(*b);
  if (aKind != bKind) return aKind - bKind;
  if (aKind == X509_LU_X509)
    return CompareX509Names(Crypto::X509_get_subject_name(CertificateOf(*a)),
                            Crypto::X509_get_subject_name(CertificateOf(*b)));
  if (aKind == X509_LU_CRL) return Crypto::X509_CRL_cmp(CRLOf(*a), CRLOf(*b));
  return 0;
}

int CheckIssuedWithEquivalentNames(X509_STORE_CTX* context, X509* certificate, X509* issuer) {
  try {
    return CheckIssued(context, certificate, issuer);
  } catch (...) {
    return 0;
  }
}

// The files of the tests' own PKI, which make-test-pki.sh writes when the
// tests are built (its header comment lists every file and what it holds).
// The chain: root -> registrar -> site -> operator; the registrar also issued
// the expired certificate and the one without key identifiers.
#pragma once

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace TestPKI {

inline std::string Directory() { return TEST_PKI_DIRECTORY; }

// The path of one file of the PKI, such as "site.pem" or "site.key".
inline std::string Path(const std::string& file) { return Directory() + "/" + file; }

// The certificate and the key of one member: "root", "registrar", "site",
// "operator", "expired" or "noskid"; the client CA "clientca" (issued by the
// site) and the computers' certificates it issued, "client12" (ComputerID:12),
// "client13-expired" (ComputerID:13, expired) and "client-noid" (no ID).
inline std::string CertificatePath(const std::string& member) { return Path(member + ".pem"); }
inline std::string KeyPath(const std::string& member) { return Path(member + ".key"); }

// The site key as encrypted PKCS#8 PEM, and its password.
inline std::string EncryptedKeyPath() { return Path("site-encrypted.key"); }
inline std::string EncryptedKeyPasswordPath() { return Path("site-encrypted.password"); }

// operator, site, registrar, root: one PEM file.
inline std::string ChainPath() { return Path("chain.pem"); }

// A whole file as bytes; throws when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace TestPKI

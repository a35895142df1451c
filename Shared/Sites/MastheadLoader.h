// What signing for the root server needs, gathered once: the server signing
// certificate with its issuing chain, its private key, and the top three
// certificates of each chain that signed the deployment's masthead. Read-only
// once built; test IsLoaded before signing.
#pragma once

#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

class DatabaseConnection;
class FileLocation;

// The signer kinds the deployment's own masthead file is checked against.
inline constexpr MastheadSignerKinds ActionSiteMastheadSignerKinds = 7;

// For every chain that signed the masthead, in order: its last (the root),
// second-last and third-last certificate, as far as the chain reaches.
AutoX509Stack MastheadChainTops(const Masthead& masthead);

class MastheadLoader {
public:
  // Reads everything through Load; its failures leave no loader.
  MastheadLoader(DatabaseConnection& connection, const FileLocation& keyFile, const FileLocation& mastheadFile);
  // Keeps copies of the chain, the certificate and the key, and collects the
  // masthead's certificates.
  MastheadLoader(const X509Stack* chain, const X509* certificate, const EVP_PKEY* privateKey,
                 const Masthead& masthead);

  // The server signing certificate and the chain above it as the database
  // records them, the key from its protected file, and the certificates of
  // the masthead file.
  void Load(DatabaseConnection& connection, const FileLocation& keyFile, const FileLocation& mastheadFile);
  // Replaces the masthead certificates by MastheadChainTops.
  void CollectMastheadCertificates(const Masthead& masthead);

  const AutoX509Stack& Chain() const noexcept { return chain_; }
  X509* Certificate() const noexcept { return certificate_.get(); }
  EVP_PKEY* PrivateKey() const noexcept { return privateKey_.get(); }
  bool IsLoaded() const noexcept { return isLoaded_; }
  const AutoX509Stack& MastheadCertificates() const noexcept { return mastheadCertificates_; }

private:
  AutoX509Stack chain_;
  AutoX509 certificate_;
  AutoEVPKey privateKey_;
  bool isLoaded_ = true;
  AutoX509Stack mastheadCertificates_;
};

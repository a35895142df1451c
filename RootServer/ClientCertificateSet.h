// The client certificate set that the relay side of the server presents to its
// parent: the client's certificate, its authority's certificate and its sealed
// private key from the client key storage. A set is complete or absent: any
// of its three files missing gives none, while a file that exists but cannot
// be read raises its reader's error.
#pragma once

#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

#include <optional>

class FileLocation;

struct ClientCertificateSet {
  AutoX509 certificate;
  AutoX509 authorityCertificate;
  AutoEVPKey key;
};

// The certificates are single PEM certificates; the key is read after its
// seal under the machine key is opened.
std::optional<ClientCertificateSet> LoadClientCertificateSet(const FileLocation& certificate,
                                                             const FileLocation& authorityCertificate,
                                                             const FileLocation& key);
// The current certificate, authority certificate and key.
std::optional<ClientCertificateSet> LoadClientCertificateSet();
// The legacy certificate and authority certificate with the current key; when
// either legacy certificate is missing, the current pair stands in for both.
std::optional<ClientCertificateSet> LoadLegacyClientCertificateSet();

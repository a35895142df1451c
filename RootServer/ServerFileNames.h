// Names of the files that the server keeps in its folders: the client key
// storage beside the client program, the action site's masthead in the
// storage folder, and the files written with a site export. Plain names, to be
// joined to the folder that holds them.
#pragma once

#include <string_view>

// Folder of the client key storage, inside the client's storage folder.
inline constexpr std::string_view KeyStorageFolderName = "KeyStorage";
inline constexpr std::string_view ClientCertificateFileName = "__ClientCertificate.crt";
inline constexpr std::string_view ClientCACertificateFileName = "__ClientCACertificate.crt";
inline constexpr std::string_view EncryptedClientKeyFileName = "__EncryptedClientKey.pvk";
inline constexpr std::string_view LegacyClientCertificateFileName = "__ClientCertLegacy.crt";
inline constexpr std::string_view LegacyClientCACertificateFileName = "__ClientCACertLegacy.crt";

// The action site's masthead, in the storage folder.
inline constexpr std::string_view ActionSiteMastheadFileName = "ActionSite.aqdm";

// The list of revoked computers, in sites and site exports.
inline constexpr std::string_view RevokedComputersFileName = "ComputersRevoked.crl";
// Written with the site export.
inline constexpr std::string_view RelayListFileName = "Relays.dat";
inline constexpr std::string_view ClientIconFileName = "_clientui.ico";

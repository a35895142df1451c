// Name prefixes of the web-interface certificates that the server stores: a
// stored certificate is named by its prefix followed by its identifier.
#pragma once

#include <string_view>

// The API server's certificate.
inline constexpr std::string_view APIServerCertificatePrefix = "APIServerCertificate_";
// The platform certificate.
inline constexpr std::string_view PlatformCertificatePrefix = "PlatCertificate_";
// The web interface's certificate authority.
inline constexpr std::string_view WebUICACertificatePrefix = "WebUICACertificate_";

// The body of a chain-verification callback that lets a certificate pass when
// its only fault is its validity period, for signers that keep signing with a
// certificate that ran out. Each acceptance writes a "critical" line that
// names the certificate. Never throws: it runs inside the library.
#pragma once

#include <string_view>

struct x509_store_ctx_st;

// `acceptor` opens the log line ("… accepts a certificate that has expired").
int AcceptOutsideValidityPeriod(int ok, x509_store_ctx_st* context, std::string_view acceptor) noexcept;

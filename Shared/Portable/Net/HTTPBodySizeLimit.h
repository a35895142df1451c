// The largest request body the server reads into memory, in bytes: the
// client setting BodySizeLimit of ORVRelay/HTTPServer in MiB (100 unless set),
// read once per process on first use.
#pragma once

#include <cstdint>

std::uint64_t GetHTTPBodySizeLimit();

// The framing of compressed and stored files: an 8-byte magic, a 4-byte check
// value (ChecksumReceiver's, most significant byte first) and the body, which
// runs to the end of the file. "##SC001\0" announces a zlib stream (RFC 1950)
// holding the content, "##SN001\0" the content itself.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/XML/FormatError.h"

#include <cstddef>

inline constexpr std::size_t FramingMagicLength = 8;
inline constexpr std::size_t FramingHeadLength = 12;

// "##SC001" and a zero byte.
ConstData CompressedFileMagic() noexcept;
// "##SN001" and a zero byte.
ConstData StoredFileMagic() noexcept;
// Whether the bytes begin with the compressed form's magic.
bool StartsWithCompressedFileMagic(ConstData bytes) noexcept;

// A reader of the compressed form found another head.
class FileStartingBytesNotRecognized : public FormatError {};
// Data from outside inflated, or ran, beyond the limit its reader was given.
class UntrustedByteLimitExceeded : public DebuggableException {};

// Media types as numbers. A top-level type is 0 text, 1 image, 2 audio,
// 3 video, 4 application, 5 multipart, 6 message or 7 any other; a full type
// (the code) is the top-level number times 4096 plus the subtype's index in
// its type's list, the index after the last standing for any other subtype.
// Names are looked up lower case, byte for byte.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"

#include <cstdint>

namespace MediaTypes {
inline constexpr std::uint32_t SubtypesPerType = 4096;

inline constexpr std::uint32_t Text = 0;
inline constexpr std::uint32_t Image = 1;
inline constexpr std::uint32_t Audio = 2;
inline constexpr std::uint32_t Video = 3;
inline constexpr std::uint32_t Application = 4;
inline constexpr std::uint32_t Multipart = 5;
inline constexpr std::uint32_t Message = 6;
inline constexpr std::uint32_t OtherType = 7;

inline constexpr std::uint32_t TextPlain = 0;
inline constexpr std::uint32_t ApplicationOctetStream = Application * SubtypesPerType;
inline constexpr std::uint32_t ApplicationPKCS7Signature = Application * SubtypesPerType + 24;
inline constexpr std::uint32_t MultipartMixed = Multipart * SubtypesPerType;
inline constexpr std::uint32_t MultipartDigest = Multipart * SubtypesPerType + 2;
inline constexpr std::uint32_t MultipartFormData = Multipart * SubtypesPerType + 8;
inline constexpr std::uint32_t MultipartSigned = Multipart * SubtypesPerType + 11;
inline constexpr std::uint32_t MultipartDirectory2 = Multipart * SubtypesPerType + 13;
inline constexpr std::uint32_t MessageRFC822 = Message * SubtypesPerType;
inline constexpr std::uint32_t Unknown = OtherType * SubtypesPerType;
}  // namespace MediaTypes

// The top-level number of a lower-case type name; OtherType when unknown.
std::uint32_t MediaTypeFromName(ConstData lowerName) noexcept;
// The code of a lower-case subtype name within a top-level type: the type's
// "any other" code when unknown, MediaTypes::Unknown for the type OtherType.
std::uint32_t MediaSubtypeFromName(std::uint32_t mediaType, ConstData lowerName) noexcept;
// The top-level number of a code.
constexpr std::uint32_t MediaTypeOfCode(std::uint32_t code) noexcept { return code / MediaTypes::SubtypesPerType; }

// The extensions that name the kinds of site files. Each stands for one kind
// code of FileKindOfExtension; extensions compare without regard to case.
#pragma once

#include <string_view>

inline constexpr std::string_view MessageFileExtension = ".qdm";
inline constexpr std::string_view GroupFileExtension = ".qdg";
inline constexpr std::string_view ContentFileExtension = ".qdx";
inline constexpr std::string_view HTMFileExtension = ".htm";
inline constexpr std::string_view HTMLFileExtension = ".html";
inline constexpr std::string_view TextFileExtension = ".txt";
inline constexpr std::string_view LogFileExtension = ".log";
inline constexpr std::string_view BackgroundFileExtension = ".bkg";
inline constexpr std::string_view LibraryFileExtension = ".dll";
inline constexpr std::string_view DataFileExtension = ".dat";

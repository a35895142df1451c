// The names of the files that a signed file list and a site archive keep
// beside their content. Each is a validated path element built on first use,
// so it may be joined to a folder without a further check.
#pragma once

#include "Shared/Portable/Files/FileName.h"

#include <string_view>

const FileName& ArchiveFileName();
const FileName& IndexFileName();
const FileName& IndexTemporaryFileName();

// Joins the parts of generated names; a text, not a path element.
inline constexpr std::string_view UnderscoreText = "_";

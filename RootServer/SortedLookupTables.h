// The server's constant name tables: names looked up by binary search to a
// small code, each with the code that an unknown name gives. The codes are
// stored in action, template and site records, so they never change.
#pragma once

#include "Shared/Portable/Lists/SortedNameTable.h"

#include <cstdint>

// "1 minute" 0 to "30 days" 20; an unknown interval gives 0.
const SortedNameTable<std::int32_t>& ActionMessageTimeIntervalTable() noexcept;
// The lock flags of the action settings, "preActionShowUILocked" 0 to
// "offerCategoryLocked" 33; an unknown name gives 49.
const SortedNameTable<std::int32_t>& ActionSettingsLockNameTable() noexcept;
// The action settings, "ActiveUserRelevance" 0 to "ReferenceTime" 48; an
// unknown name gives 49.
const SortedNameTable<std::int32_t>& ActionSettingsNameTable() noexcept;
// The lower-cased header names of an analysis template, "content-type" 1 to
// "x-keep-statistics" 5; any other header gives 0.
const SortedNameTable<std::int32_t>& AnalysisTemplateHeaderTable() noexcept;
// The content fields whose raw text is signed as it stands: each gives 1,
// any other field 0.
const SortedNameTable<std::int32_t>& RawValueFieldNames() noexcept;
// "external" 1, "custom" 2, "operator" 3, "master" 4; anything else 0.
const SortedNameTable<std::int32_t>& SiteTypeNameTable() noexcept;

// Names of the client settings about relay selection and relay affiliation,
// used as client-setting identifiers.
#pragma once

#include <string_view>

inline constexpr std::string_view AutoSelectableRelaySetting = "_ORVRelay_Selection_AutoSelectableRelay";
inline constexpr std::string_view RelayPrioritySetting = "_ORVRelay_Selection_RelayPriority";
inline constexpr std::string_view RelayWeightSetting = "_ORVRelay_Selection_RelayWeight";
inline constexpr std::string_view AffiliationAdvertisementListSetting =
    "_ORVRelay_Register_Affiliation_AdvertisementList";

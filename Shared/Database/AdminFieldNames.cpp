#include "Shared/Database/AdminFieldNames.h"

#include "Shared/Portable/Ascii/CaseFolding.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr AdminFieldID FirstDeploymentOptionID = 59;

constexpr std::array<std::string_view, 59> SystemFieldNames = {
    "Masthead", "SiteCertificate", "PendingSiteCertificates", "PendingEncryptionCertificate", "EncryptionCertificate",
    "MaxMastheadSerialNumber", "MinimumRefreshSeconds", "DefaultRemedoVisibility", "ReimportExternalRemedos",
    "QDXCharacterSet", "ReportCharacterSet", "DBVersionSinceLastUpgrade", "PreviousUpgradeNotCompleted",
    "DeleteInactiveComputers", "InactiveComputerDeletionDays", "PurgeInactiveComputers", "InactiveComputerPurgeDays",
    "ComputerRemoverBatchSize", "ComputerRemoverDelComputers", "ComputerRemoverDelCompDays",
    "ComputerRemoverRemDelUploads", "ComputerRemoverRemUploadFiles", "DeleteDuplicatedComputers",
    "DeleteDuplicatedProperty", "ComputerRemoverIsScheduled", "ComputerRemoverRunInterval",
    "AuditTrailCleanOldContent", "AuditTrailCleanOldActions", "AuditTrailCleanRelaydatFile",
    "AuditTrailCleanDeletedContent", "AuditTrailCleanDeletedActions", "AuditTrailCleanOrphanedSubacts",
    "AuditTrailCleanHiddenActions", "AuditTrailCleanDeletionDays", "AuditTrailCleanDeletedMailbox",
    "AuditTrailCleanDeleteAuditLogs", "AuditTrailSynchConsoles", "AuditTrailOldDataDate", "AuditTrailBatchSize",
    "AuditTrailIsScheduled", "AuditTrailRunInterval", "PropertyIDMapperDoCreateTable",
    "PropertyIDMapperDoRemoveTable", "PropertyIDMapperDoLookup", "PropertyIDMapperLookupProperty",
    "PropertyIDMapperIsScheduled", "PropertyIDMapperRunInterval", "PopulateNextActions", "PopulateNextCustomAnalyses",
    "PopulateNextCustomBaselines", "PopulateNextCustomRemedos", "PopulateNextProperties",
    "PopulateNextAnalysisActivations", "PopulateNextGroups", "PopulateNextSites", "PopulateNextComputerSites",
    "DeplMetricsCollectorLastRun", "DeplMetricsLastUpload", "HideFromFieldFromMasthead",
};

// 63 and 94 name the same option, so both reach the same row.
constexpr std::array<std::string_view, 55> DeploymentOptionNames = {
    "passwordComplexityDescription", "passwordComplexityRegex", "defaultHiddenRemedoSiteIDs",
    "masterDatabaseServerID", "actionSiteDBQueryTimeoutSecs", "allowOfferCreation", "use701ActionSiteFileNames",
    "loginTimeoutSeconds", "precreatedMastheadUserCount", "useFourEyesAuthentication", "passwordsRemembered",
    "maximumPasswordAgeDays", "minimumPasswordAgeDays", "minimumPasswordLength", "enforcePasswordComplexity",
    "accountLockoutThreshold", "accountLockoutDurationSeconds", "verifyAgentSignatures", "minimumConsoleRequirements",
    "disableNmoManualGroups", "disableNMOComments", "disableNmoSiteManagementDialog", "disableGlobalRelayVisibility",
    "disableNmoRelaySelModeChanges", "disableDebugDialog", "disableComputerNameTargeting",
    "disableNmoCustomSiteSubscribe", "disableConsoleDataCollection", "targetBySpecificListLimit",
    "targetBySpecificListWarning", "targetByListSizeLimit", "includeSRIDsInBaselineActions", "minValidCacheSequence",
    "showSingleActionPrePostTabs", "propertyNamespaceDelimiter", "actionSiteDBQueryTimeoutSecs",
    "disableRunningMessageTextLimit", "requireConfirmAction", "pxoConfirmAction", "enableWakeOnLAN",
    "enableWakeDeepSleep", "disableNmoDynamicTargeting", "loginWarningBanner", "timeoutLockMinutes",
    "timeoutLogoutMinutes", "bypassMastheadCheckForHS", "queryHoursToLive", "queryResultsHoursToLive",
    "queryPurgeBatchSize", "automaticBackupLocation", "clientIdentityMatch", "allowScriptAccess",
    "disableAnalysisSummaryView", "defaultOperatorRolePermissions", "enableRESTAPIOperatorID",
};

constexpr std::string_view OptionPrefix = "Z:";

UTF8Ref Ref(std::string_view text) noexcept { return UTF8Ref(text); }

const std::string_view* FindOption(UTF8Ref name) noexcept {
  const auto found = std::find_if(DeploymentOptionNames.begin(), DeploymentOptionNames.end(),
                                  [&](std::string_view option) { return CompareIgnoringCase(Ref(option), name) == 0; });
  return found == DeploymentOptionNames.end() ? nullptr : &*found;
}

AutoUString<UTF8> Prefixed(std::string_view option) {
  AutoUString<UTF8> name(Ref(OptionPrefix));
  name.Append(Ref(option));
  return name;
}

}  // namespace

bool IsSystemFieldID(AdminFieldID id) noexcept {
  return id >= 0 && id < static_cast<AdminFieldID>(SystemFieldNames.size());
}

bool IsDeploymentOptionID(AdminFieldID id) noexcept {
  return id >= FirstDeploymentOptionID &&
         id < FirstDeploymentOptionID + static_cast<AdminFieldID>(DeploymentOptionNames.size());
}

AutoUString<UTF8> GetAdminFieldName(AdminFieldID id) {
  if (IsSystemFieldID(id)) return AutoUString<UTF8>(Ref(SystemFieldNames[static_cast<std::size_t>(id)]));
  if (IsDeploymentOptionID(id))
    return Prefixed(DeploymentOptionNames[static_cast<std::size_t>(id - FirstDeploymentOptionID)]);
  return AutoUString<UTF8>();
}

bool HasDeploymentOptionPrefix(UTF8Ref name) noexcept {
  return name.Length() >= 2 && (name.begin[0] == 'Z' || name.begin[0] == 'z') && name.begin[1] == ':';
}

bool IsDeploymentOptionName(UTF8Ref name) noexcept {
  if (HasDeploymentOptionPrefix(name)) name = UTF8Ref(name.begin + 2, name.end);
  return FindOption(name) != nullptr;
}

bool IsSystemFieldName(UTF8Ref name) noexcept {
  return std::find(SystemFieldNames.begin(), SystemFieldNames.end(), name.View()) != SystemFieldNames.end();
}

AutoUString<UTF8> CanonicalAdminFieldName(UTF8Ref name) {
  if (IsDeploymentOptionName(name)) {
    // The name as given, so a prefixed name finds no entry and stays as it is.
    if (const std::string_view* option = FindOption(name)) return Prefixed(*option);
  }
  return AutoUString<UTF8>(name);
}

// The root server's daily housekeeping, the periodic task "LowFrequencyTasks":
// site-supporting certificates that a newer certificate of the same registrar
// and site tag has replaced are marked deleted, and the download manager is
// told to delete cached downloads older than "Downloads"/"OlderThanInDays".
// A failure ends the run; the scheduler logs it and runs the task again later.
#pragma once

#include <cstdint>
#include <optional>

class DatabaseConnection;
class DatabaseConnectionParameters;
class ServiceDownloadManager;
class TaskScheduler;
struct x509_st;

// Interval: "ORVRelay"/"LowFrequencyTasks"/"IntervalHour" in hours, 24 by default.
// Without a download manager (null) the download cut-off is left out.
void ScheduleLowFrequencyTasks(TaskScheduler& scheduler, ServiceDownloadManager* downloads);
void RunLowFrequencyTasks(ServiceDownloadManager* downloads);

// For each site-authorization registrar installed on this machine (a registrar
// whose file is missing is skipped), on a connection of its own.
void MaybeCleanUpObsoleteCertificates(const DatabaseConnectionParameters& parameters);
// Among the site-supporting certificates the registrar issued, every row of a
// site tag except those of its newest certificate (highest CERTIFICATES
// sequence) is marked deleted. Certificates of other issuers are untouched.
void MarkObsoleteSiteSupportingCertificates(DatabaseConnection& connection, x509_st* registrar);

// The cut-off for cached downloads at `now` (microseconds since 1970 UTC):
// OlderThanInDays days earlier, read anew each call. A setting of zero or
// less (a text read as a negative number) turns the clean-up off: nothing.
std::optional<std::int64_t> ObsoleteDownloadCutoff(std::int64_t now);
void MaybeCleanUpObsoleteDownloads(ServiceDownloadManager& downloads);

// The same text for every database kind.
struct ObsoleteSiteSupportingCertificatesUpdate {
  static constexpr const char* Text =
      "update SITE_SUPPORTING_CERTIFICATES set IsDeleted = 1 where Sequence in \n"
      " ( \n"
      " \tselect S.SEQUENCE from SITE_SUPPORTING_CERTIFICATES S, CERTIFICATES C, \n"
      " \t\t( select SiteTag, Max( C.Sequence ) as MSequence from SITE_SUPPORTING_CERTIFICATES S, CERTIFICATES C \n"
      " \t\t\t\twhere S.SHA1Hash = C.SHA1Hash AND C.Issuer = ? GROUP BY SiteTag ) AS F \n"
      " \twhere S.SHA1Hash = C.SHA1Hash \n"
      "\t\tAND S.SiteTag = F.SiteTag \n"
      "\t\tAND C.Issuer = ? \n"
      "\t\tAND C.Sequence <> F.MSequence \n"
      " )";
};

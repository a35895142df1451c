// The file list the server keeps for a site: its header values and its
// entries in arrival order. A list that takes only client files drops the
// non-client entries it is given. The modified flag says whether the content
// may differ from what a signed list file last gave; the owner reads it.
#pragma once

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/MIME/FileListReceiver.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class FileLocation;
class SignatureAcceptancePolicy;
class FilePumpObserver;

// Told after every entry a list accepts (progress, interruption).
class STDFileListObserver {
public:
  virtual ~STDFileListObserver() = default;
  virtual void EntryAccepted() = 0;
};

class STDFileList : public FileListEntryReceiver {
public:
  // The observer is not owned.
  explicit STDFileList(bool clientFilesOnly, STDFileListObserver* observer = nullptr) noexcept
      : acceptsNonClientFiles_(!clientFilesOnly), observer_(observer) {}

  // Takes "FILE" entries, and the non-client types when the list accepts
  // them; drops every other entry.
  void ReceiveEntry(const FileListEntry& entry) override;

  // Empties the list and marks it modified.
  void Clear();

  // The first entry whose file name equals the given one ignoring ASCII case
  // and whose name is the given text byte for byte; null when there is none.
  const FileListEntry* FindEntry(const FileName& fileName, UTF8Ref name) const noexcept;
  // std::out_of_range beyond the end.
  const FileListEntry& EntryAt(std::size_t index) const;
  std::size_t EntryCount() const noexcept { return entries_.size(); }
  const std::vector<FileListEntry>& Entries() const noexcept { return entries_; }

  std::uint32_t Version() const noexcept { return version_; }
  const ManyVersion& SourceVersions() const noexcept { return sourceVersions_; }
  UTF8Ref SiteURL() const noexcept { return siteURL_.Ref(); }
  // Empty when no difference applies to the reader the list was loaded for.
  UTF8Ref DifferenceURL() const noexcept { return differenceURL_.Ref(); }
  std::uint64_t FullSiteURLSize() const noexcept { return fullSiteURLSize_; }
  UTF8Ref Relevance() const noexcept { return relevance_.Ref(); }
  std::uint32_t UniqueID() const noexcept { return uniqueID_; }
  // The default DateTime while no epoch is set.
  const DateTime& Epoch() const noexcept { return epoch_; }
  bool HasEpoch() const noexcept { return hasEpoch_; }
  UTF8Ref DisplayName() const noexcept { return displayName_.Ref(); }
  bool AcceptsNonClientFiles() const noexcept { return acceptsNonClientFiles_; }

  bool Modified() const noexcept { return modified_; }
  void SetModified(bool modified) noexcept { modified_ = modified; }

  // Each setter marks the list modified.
  void SetSiteURL(UTF8Ref url);
  void SetDifferenceURL(UTF8Ref url);
  void SetVersion(std::uint32_t version) noexcept;
  void SetSourceVersions(const ManyVersion& versions);
  void SetFullSiteURLSize(std::uint64_t size) noexcept;
  void SetRelevance(UTF8Ref relevance);
  void SetUniqueID(std::uint32_t id) noexcept;
  void SetEpoch(const DateTime& epoch) noexcept;
  void SetDisplayName(UTF8Ref name);

  // Reads a list file whose signature the policy accepts, for a reader at
  // readerVersion of the site, into the list and marks it unmodified. The
  // header set, when given, receives a copy of the list's header values.
  static void LoadSigned(const FileLocation& location, std::int32_t readerVersion, STDFileList& list,
                         SignatureAcceptancePolicy& policy, FileListHeaderSet* headerCopy = nullptr);
  static void LoadSigned(const FileLocation& location, std::int32_t readerVersion, STDFileList& list,
                         SignatureAcceptancePolicy& policy, FilePumpObserver* progress);
  // Reads a list file without looking at any signature and marks the list
  // modified.
  static void LoadUnsigned(const FileLocation& location, std::int32_t readerVersion, STDFileList& list);

private:
  std::vector<FileListEntry> entries_;
  std::uint32_t version_ = 0;
  ManyVersion sourceVersions_;
  CopiedUString<UTF8> siteURL_;
  CopiedUString<UTF8> differenceURL_;
  std::uint64_t fullSiteURLSize_ = 0;
  CopiedUString<UTF8> relevance_;
  std::uint32_t uniqueID_ = 0;
  bool modified_ = false;
  DateTime epoch_;
  bool hasEpoch_ = false;
  bool acceptsNonClientFiles_;
  CopiedUString<UTF8> displayName_;
  STDFileListObserver* observer_;
};

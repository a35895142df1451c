// The gather map file: every gathered site's URL and the small numeric site ID
// by which the gather service names it, with the next ID to hand out. The
// file "ovemapfile.xml" in the gather inbox is rewritten after every change;
// IDs are never reused within a run. A missing or damaged file is never an
// error: the older record file "ovemapfile" is read instead, or the table
// starts empty.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

// A map file that cannot be used; raised and handled inside loading.
class MalformedMapFile : public DebuggableException {};
// No entry has the site ID asked for.
class NoSuchGatherSiteID : public DebuggableException {};

class URLToGatherIDMap {
public:
  // URL text, compared bytewise, to site ID.
  using Entries = std::map<std::string, std::uint32_t>;

  // Loads the map file of the folder (or the older record file).
  explicit URLToGatherIDMap(const FileLocation& inboxFolder);
  URLToGatherIDMap(const URLToGatherIDMap&) = delete;
  URLToGatherIDMap& operator=(const URLToGatherIDMap&) = delete;

  // A URL's key is its scheme, "://", authority and path, case kept; query and
  // fragment do not count. A URL lacking a scheme, an authority or a
  // non-empty path has no key, and every operation on it answers 0.

  // 0 when the URL has no entry.
  std::uint32_t FindSiteID(UTF8Ref url);
  // A new URL gets the next ID and the file is rewritten; 0 when the file
  // could not be written (the new entry is kept all the same).
  std::uint32_t GetOrCreateSiteID(UTF8Ref url);
  // The first URL in key order with the ID; NoSuchGatherSiteID when none.
  AutoUString<UTF8> GetURL(std::uint32_t siteID);
  // GetURL, or "No URL for provided ID.".
  AutoUString<UTF8> GetURLText(std::uint32_t siteID);
  // Removes the URL's entry and rewrites the file; the removed ID, or 0 when
  // there was none or the file could not be written.
  std::uint32_t RemoveURL(UTF8Ref url);
  // RemoveURL for a key given as it is stored.
  std::uint32_t RemoveKey(UTF8Ref key);
  Entries CopyEntries();
  std::uint32_t NextID();

  // Writes the whole table; false when anything failed.
  bool Save();

private:
  void Load();
  void LoadXML();
  void LoadLegacy();
  bool SaveLocked();
  std::uint32_t RemoveLocked(const std::string& key);

  std::mutex lock_;
  Entries entries_;
  std::uint32_t nextID_ = 1;
  FileLocation mapFile_;
  FileLocation legacyMapFile_;
};

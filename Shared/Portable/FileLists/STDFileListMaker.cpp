#include "Shared/Portable/FileLists/STDFileListMaker.h"

#include "Shared/Portable/FileLists/STDFileList.h"
#include "Shared/Portable/Grammar/TimeParsing.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"

AutoUString<UTF8> DifferenceURLForVersion(const FileListHeaderSet& headers, std::int32_t readerVersion) {
  const std::uint32_t listVersion = headers.version;
  if (headers.siteDiffBaseURL.Empty() || readerVersion <= 0 || listVersion == 0 ||
      static_cast<std::uint32_t>(readerVersion) >= listVersion)
    return AutoUString<UTF8>();
  const std::uint32_t behind = listVersion - static_cast<std::uint32_t>(readerVersion);
  const std::string_view differences = headers.siteDiffList.View();
  if (differences.size() < behind || differences[behind - 1] != '1') return AutoUString<UTF8>();
  AutoUString<UTF8> url(headers.siteDiffBaseURL.Ref());
  url.Append(FormatDecimalU32(static_cast<std::uint32_t>(readerVersion), 1).Ref());
  return url;
}

void STDFileListMaker::ReceiveHeaders(const FileListHeaderSet& headers) {
  if (headerCopy_ != nullptr) *headerCopy_ = headers;
  list_.Clear();
  list_.SetSiteURL(MakeURLText(ConstData(headers.fullSiteURL.View())).Ref());
  list_.SetFullSiteURLSize(headers.fullSiteURLSize);
  list_.SetRelevance(headers.relevance.Ref());
  list_.SetVersion(headers.version);
  list_.SetSourceVersions(headers.sourceVersion);
  list_.SetDifferenceURL(DifferenceURLForVersion(headers, readerVersion_).Ref());
  list_.SetUniqueID(headers.uniqueID);
  if (!headers.actionSiteEpochText.Empty()) list_.SetEpoch(ParseDateTime(headers.actionSiteEpochText.Ref()));
  list_.SetDisplayName(headers.displayName.Ref());
}

void STDFileListMaker::ReceiveEntry(const FileListEntry& entry) { list_.ReceiveEntry(entry); }

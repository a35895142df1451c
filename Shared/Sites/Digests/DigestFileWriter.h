// Writes one content file of a site the server publishes ("Questions.qdx",
// "Analyses.qdx"): a "multipart/digest" message whose parts are the content
// entities of signed items, each written exactly as it stands inside its
// signed message, every line ending in CR LF. The signature layer is checked
// and left out. Use: construct (creates the file), Begin, AddSignedItem for
// each item, Finish, which deletes the file again when no item was added.
#pragma once

#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Files/FileDataSink.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/MIME/ManyVersion.h"
#include "Shared/Portable/MIME/MessageWriter.h"
#include "Shared/Portable/MIME/MultipartWriter.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <string_view>


// The versions an item or a whole file covers: every counter of `low` is at
// most, and every counter of `high` at least, the item's.
struct DigestVersions {
  ManyVersion low;
  ManyVersion high;
  std::uint64_t version = 0;
};

class DigestFileWriter {
public:
  // The boundary of every digest file; readers and relays expect this one.
  static constexpr std::string_view Boundary = "QfzozBehyczEkiivpcv_ygT0ktbjfS3(l.3i7Z'1uc+'5i:nu3?3";

  // Creates the file in the directory, emptying one that exists.
  DigestFileWriter(const FileLocation& directory, UTF8Ref fileName);
  DigestFileWriter(const DigestFileWriter&) = delete;
  DigestFileWriter& operator=(const DigestFileWriter&) = delete;

  // The "Subject" and "Content-Type" lines and the empty line after them.
  void Begin();
  // One part: the content entity of the signed message, whose signature must
  // verify (the signature layer's exceptions otherwise; the part begun stays
  // in the file). The high vector and the version take the larger of each
  // counter, the low vector the smaller; as the low vector starts at zero,
  // it stays zero.
  void AddSignedItem(ConstData signedMessage, const DigestVersions& versions);
  // The closing boundary line; closes the file, and deletes it when no item
  // was added, so that a site without such items carries no such file.
  void Finish();

  bool IsEmpty() const noexcept { return empty_; }
  const FileLocation& Location() const noexcept { return location_; }
  DigestVersions Versions() const { return versions_; }

private:
  DigestVersions versions_;
  bool empty_ = true;
  AutoUString<UTF8> name_;
  FileLocation location_;
  WindowsPlatform::FileWritingPath file_;
  FileDataSink sink_;
  LineFlattener lines_;
  MultipartWriter multipart_;
  MessageWriter message_;
  MessageBodyWriter body_;
  MultipartReceiver* parts_ = nullptr;
};

// The content entity of a signed message, its lines joined with CR LF, as
// text in the deployment's text encoding. The signature must verify.
AutoUString<IANANamedTextEncoding> UnwrapSignedContent(ConstData signedMessage);

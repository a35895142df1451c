// Names a file or a directory by its UTF-8 path text, kept as given but for one
// dropped trailing separator. "/" and "\" both separate elements; joins write
// "/", and "\" becomes "/" before a system call. Every operation on the file
// system refuses an empty location with EmptyFileLocationError first.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <string>

class FileName;

class FileLocation {
public:
  // The empty location.
  FileLocation() noexcept = default;
  // A text of more than one character loses one trailing "/" or "\" (only
  // one: "a//" holds "a/"). Nothing is checked on the file system.
  explicit FileLocation(UTF8Ref text);
  explicit FileLocation(ConstData text);
  explicit FileLocation(const AutoUString<UTF8>& text);
  // Joins relative text to a base: every leading and trailing separator of the
  // relative text is removed; nothing left gives the base; otherwise the base,
  // a "/" unless the base ends with a separator, and the relative text. The
  // relative text may hold several elements, ".." among them: a name that
  // comes from outside goes through Child instead. An empty base raises
  // EmptyFileLocationError.
  FileLocation(const FileLocation& base, UTF8Ref relative);

  // The location of a validated name inside this directory.
  FileLocation Child(const FileName& name) const;

  bool Empty() const noexcept { return path_.Empty(); }
  const AutoUString<UTF8>& Path() const noexcept { return path_; }
  // The text handed to the system: "\" turned into "/". A text holding a NUL
  // byte, which a system call would cut short, raises DirectoryNotFoundError
  // (EINVAL).
  std::string GetNativePath() const;

  // A single separator is the root; an empty location raises EmptyFileLocationError.
  bool IsRoot() const;
  // The text before the last separator ("a/b" gives "a", "/a" gives the
  // root). Raises, in this order: RootHasNoParent at the root,
  // EmptyFileLocationError, InvalidFileLocation for a text without separator.
  FileLocation GetParent() const;

  // The item's attributes (FileAttributes.h), not following a final symbolic
  // link; INVALID_FILE_ATTRIBUTES for a missing item or an empty location.
  // The existence test; never raises.
  std::uint32_t GetAttributes() const noexcept;

  // Creates the directory (one level) unless a directory of that name exists;
  // another item there raises DirectoryNotFoundError (code 0). The mode is
  // narrowed by the process's umask.
  void CreateDirectory(unsigned mode = 0777) const;
  // Creates the directory and every missing parent; a non-directory of that
  // name raises FileFoundError (code 0).
  void CreateDirectories() const;

  // Moves a file or directory onto the target, replacing an existing file
  // there; a file crosses file systems by a copy. A missing source raises
  // FileNotFoundError (ENOENT); a file and a directory mixed up raise
  // DirectoryFoundError naming the directory that is the source, else the
  // target; a failed move raises FileMoveError naming both.
  void MoveTo(const FileLocation& target) const;
  // Deletes a file or a symbolic link. A missing item raises
  // FileNotFoundError with the system's code, a directory with code 0.
  void DeleteFile() const;
  // Removes an empty directory (a symbolic link to one is removed itself).
  // A missing item or one that is not a directory raises
  // DirectoryNotFoundError (code 0); a failed removal FileIOError.
  void RemoveDirectory() const;
  // Removes the file or empty directory when it exists; a missing item is no
  // error. An item that cannot be looked up at all raises.
  void ForceRemove() const;

private:
  // False when the text holds a NUL byte.
  bool TryNativePath(std::string& native) const;
  // GetAttributes, and the code that tells why an item could not be looked up.
  std::uint32_t LookUp(std::uint32_t& error) const noexcept;
  void RequireNotEmpty() const;

  AutoUString<UTF8> path_;
};

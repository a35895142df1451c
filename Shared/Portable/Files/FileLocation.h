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

  // Byte for byte: paths on this system are case-sensitive.
  friend bool operator==(const FileLocation& a, const FileLocation& b) noexcept { return a.path_ == b.path_; }

  // A single separator is the root; an empty location raises EmptyFileLocationError.
  bool IsRoot() const;
  // The text before the last separator ("a/b" gives "a", "/a" gives the
  // root). Raises, in this order: RootHasNoParent at the root,
  // EmptyFileLocationError, InvalidFileLocation for a text without separator.
  FileLocation GetParent() const;
  // The text after the last separator (all of it when there is none) as a
  // validated name: raises IllegalFileName or IllegalFileNameReserved.
  FileName LastComponent() const;
  // True when other is this location or lies below it, compared element by
  // element through GetParent. Both must be non-empty.
  bool Contains(const FileLocation& other) const;
  // Contains, but false for this location itself.
  bool IsAncestorOf(const FileLocation& other) const;

  // The directory for temporary files: $TMPDIR when it is set and not empty,
  // else /tmp.
  static FileLocation TemporaryDirectory();

  // The item's attributes (FileAttributes.h), not following a final symbolic
  // link; INVALID_FILE_ATTRIBUTES for a missing item or an empty location.
  // The existence test; never raises.
  std::uint32_t GetAttributes() const noexcept;
  // The directory bit of the attributes; a missing item raises InvalidFileAttrs.
  bool IsDirectory() const;

  // Creates the directory (one level) unless a directory of that name exists;
  // another item there raises DirectoryNotFoundError (code 0). The mode is
  // narrowed by the process's umask.
  void CreateDirectory(unsigned mode = 0777) const;
  // Creates the directory and every missing parent; a non-directory of that
  // name raises FileFoundError (code 0).
  void CreateDirectories() const;

  // Creates the file, or opens an existing one unless mustBeNew, and closes it
  // again. An existing file when mustBeNew raises FileExists (EEXIST); any
  // other failure FileCreateFailed. A final symbolic link is never followed.
  void CreateFile(bool mustBeNew = true, unsigned mode = 0644) const;

  // Copies a file's bytes, permission bits and last-write time into a new
  // file. A missing source raises FileNotFoundError (ENOENT); an existing
  // target FileFoundError (EEXIST) naming the target; any other failure
  // FileCopyError naming both, and the partial target is removed.
  void CopyTo(const FileLocation& target) const;
  // ForceRemove of the target when the source exists, then CopyTo.
  void CopyReplacing(const FileLocation& target) const;

  // Moves a file or directory onto the target, replacing an existing file
  // there; a file crosses file systems by a copy. A missing source raises
  // FileNotFoundError (ENOENT); a file and a directory mixed up raise
  // DirectoryFoundError naming the directory that is the source, else the
  // target; a failed move raises FileMoveError naming both.
  void MoveTo(const FileLocation& target) const;
  // MoveTo without replacing: an existing target raises FileFoundError (code 0).
  void Rename(const FileLocation& target) const;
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

  // A new empty file in the directory, named from the first three bytes of
  // the prefix, random hexadecimal digits and ".tmp". Failures go through
  // ThrowLocationError, naming the directory.
  static FileLocation CreateTemporaryFile(const FileLocation& directory, UTF8Ref prefix, unsigned mode = 0600);
  // A new empty directory (mode 0700) named in the same way, without the
  // extension. A failure raises DirectoryCreateFailed naming the directory
  // or, once a name was drawn, the new location; DirectoryExists when every
  // name drawn was taken.
  static FileLocation CreateTemporaryDirectory(const FileLocation& directory, UTF8Ref prefix);
  // CreateTemporaryFile inside the location when it is an existing
  // directory, else beside it (inside its parent).
  static FileLocation CreateTemporaryFileNear(const FileLocation& location, UTF8Ref prefix, unsigned mode = 0600);
  // CreateDirectories of TemporaryDirectory, then CreateTemporaryFile in it.
  static FileLocation CreateTemporaryFileInTempDirectory(UTF8Ref prefix, unsigned mode = 0600);

  // Whole trees. None of them follows a symbolic link: a link inside a tree
  // is removed or skipped itself, never what it leads to.
  //
  // Copies an existing directory (else DirectoryNotFoundError, code 0) into
  // the target, made with CreateDirectories: links to directories are
  // skipped, files are copied with CopyTo retried as "CopyFile", so an
  // existing target file fails the copy once the tries are used up.
  void CopyDirectoryTree(const FileLocation& target) const;
  // Removes everything inside an existing directory (else
  // DirectoryNotFoundError, code 0) and keeps the directory. A location that
  // is a symbolic link is left alone.
  void EmptyExistingDirectory() const;
  // EmptyExistingDirectory, then RemoveDirectory.
  void DeleteExistingTree() const;
  // The same two, doing nothing when nothing exists at the location.
  void EmptyDirectory() const;
  void DeleteTree() const;

private:
  // Moves onto the target, replacing it when asked to.
  void MoveWithReplace(const FileLocation& target, bool replace) const;
  // False when the text holds a NUL byte.
  bool TryNativePath(std::string& native) const;
  // GetAttributes, and the code that tells why an item could not be looked up.
  std::uint32_t LookUp(std::uint32_t& error) const noexcept;
  void RequireNotEmpty() const;

  AutoUString<UTF8> path_;
};

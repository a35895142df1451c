// The security of files and directories that only their owner may use, such as
// those holding secrets. Create them through a FileSecurity, which gives the
// owner-only mode from the first moment, rather than narrowing them later.
// The trustees that the kinds name are all the owner here: the administrators
// are root and the account the process runs as, the local system is root
// (which passes every mode check) and the current user is the process's
// account. So every kind gives files mode 0600 and directories mode 0700.
#pragma once

#include <cstdint>

class FileLocation;
namespace WindowsPlatform {
class FileWritingPath;
}

// Who is granted full access.
enum class FileSecurityKind : std::uint32_t {
  Administrators = 0,
  AdministratorsAndSystem = 1,
  AdministratorsSystemAndCurrentUser = 2,
};

class FileSecurity {
public:
  static constexpr unsigned FileMode = 0600;
  static constexpr unsigned DirectoryMode = 0700;

  // The inheritance flag asks that items made later inside a directory get
  // the same grants. Linux has no inherited entries: an item made inside gets
  // the mode its creator asks for, and an owner-only directory keeps every
  // other account away from all it holds whatever their modes.
  FileSecurity(FileSecurityKind kind, bool inheritance) noexcept : kind_(kind), inheritance_(inheritance) {}

  FileSecurityKind Kind() const noexcept { return kind_; }
  bool Inheritance() const noexcept { return inheritance_; }

  // Creates a new file open in `file` with exactly FileMode, whatever the
  // process's umask; a final symbolic link is never followed. An existing
  // item raises FilePermissionError (EEXIST); a new file that cannot be given
  // its mode is removed again and the failure raised.
  void CreateFile(WindowsPlatform::FileWritingPath& file, const FileLocation& location) const;

  // Creates one new directory with exactly DirectoryMode. An existing item of
  // that name raises through the file layer (EEXIST, FilePermissionError):
  // a directory made by someone else may be open to others.
  void CreateDirectory(const FileLocation& location) const;

  // Gives an existing file or directory to the process's account and grants
  // that owner read and write (and search on a directory; an owner execute
  // bit stays). With `replace` every other grant and the set-id bits go;
  // without it, the group's and others' grants are kept. A file owned by
  // another account is taken over with the take-ownership privilege where
  // the thread may hold it. Best effort: a missing item, a symbolic link
  // (never followed), another kind of item or any refusal leaves it as it is,
  // and nothing is raised.
  void ApplyToFile(const FileLocation& location, bool replace) const noexcept;

private:
  FileSecurityKind kind_;
  bool inheritance_;
};

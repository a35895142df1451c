// Starts an external program, optionally feeding its standard input through a
// pipe, and lets its owner watch and end it. The program gets its arguments
// as a vector split from one argument text by SplitArgumentText: no shell
// ever reads the text. Copies share the process and the pipe; the process is
// reaped when the last copy goes, and a program still running then is left
// to run.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Platform/SharingPtr.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class FileLocation;

// Splits an argument text into arguments, the way Windows programs split
// their command lines, without any shell:
// - blanks (space, tab) outside quotes separate arguments, and runs of them
//   count as one;
// - a double quote opens or closes a quoted stretch, in which blanks belong to
//   the argument; the quotes themselves are dropped, and quoted and unquoted
//   stretches join ("--file=\"a b\"" gives --file=a b). "" gives an empty
//   argument; a quote left open runs to the end of the text;
// - backslashes are kept as they are unless a double quote follows them:
//   then each pair gives one backslash, and an odd one left over makes the
//   quote a literal character ("a\\\"b" gives a\"b).
// Every other character, $ * ; | ` and the like among them, is plain text.
std::vector<std::string> SplitArgumentText(UTF8Ref text);

class ChildProcess {
public:
  ChildProcess() noexcept;
  ChildProcess(const ChildProcess& other) noexcept;
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(const ChildProcess& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ~ChildProcess();

  // Starts the program at the path (never searched for) with the arguments
  // that SplitArgumentText makes of the text, after the program's path as
  // argument zero, in this process's environment and directory. The child
  // starts in a session of its own with no terminal, an empty signal mask and
  // default signal handling, and inherits no descriptor but its standard
  // ones: standard input is the read end of a new pipe with `withInput`,
  // else /dev/null; standard output and error are this process's. A program
  // location the file layer refuses raises its error (EmptyFileLocationError,
  // DirectoryNotFoundError for a NUL byte); an argument text holding a NUL
  // byte raises Windows::Error (EINVAL); a program that cannot be started
  // raises Windows::Error with the reason (ENOENT, EACCES ...). On success
  // this object drops its share of an earlier child; on failure it is left as
  // it was.
  void Start(const FileLocation& program, UTF8Ref argumentText, bool withInput);

  // Whether this object holds a child that has not ended.
  bool IsRunning() const;

  // Waits until the child has ended or the time-out (microseconds;
  // InfiniteTimeout waits for ever) has passed; true when it has ended, and
  // true at once when this object holds no child.
  bool WaitForExit(std::int64_t timeoutMicroseconds) const;

  // How the child ended: its exit status, or 128 plus the number of the
  // signal that ended it. Nothing while it runs, when this object holds no
  // child, or when the status could not be had (someone else reaped it).
  std::optional<int> ExitCode() const;

  // Ends the child at once (SIGKILL) unless it has ended already, and drops
  // this object's share of it and of its input; copies can still wait for it
  // and read its exit code. Nothing when this object holds no child.
  void Terminate();

  // Writes all the bytes to the child's standard input, waiting while the
  // pipe is full. Raises Windows::Error with EPIPE when the child no longer
  // reads its input (this process receives no SIGPIPE), with EBADF when the
  // child was started without input or the input was closed.
  void WriteInput(ConstData bytes) const;

  // Drops this object's share of the input pipe; the child reads the end of
  // its input once every copy has dropped it.
  void CloseInput() noexcept;

private:
  class ProcessHandle;
  class InputWriter;

  SharingPtr<ProcessHandle> process_;
  SharingPtr<InputWriter> input_;
};

// The sockets one pass of a server loop waits on, for reading and for
// writing, and what the wait found. Built on poll, so any descriptor number
// and any count up to the capacity work; a socket added beyond the capacity
// of a set is silently left out. Belongs to one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct pollfd;

class SocketSet {
public:
  static constexpr std::size_t Capacity = 16384;

  SocketSet();
  ~SocketSet();
  SocketSet(const SocketSet&) = delete;
  SocketSet& operator=(const SocketSet&) = delete;

  void Clear() noexcept;
  // A negative socket is ignored, and so is one added to that set before.
  void AddRead(int socket);
  void AddWrite(int socket);
  bool Empty() const noexcept { return sockets_.empty(); }

  // Waits until a socket is ready or the time-out passed; with no socket at
  // all it only sleeps for the time-out. Returns how many sockets are ready,
  // 0 when the time-out ran out. Raises as ThrowSocketError does.
  std::size_t Select(std::int64_t timeoutMicroseconds);

  // Readiness found by the last Select. A socket whose peer hung up or that
  // failed counts as ready both ways, so the next call on it reports why.
  bool IsReadable(int socket) const noexcept;
  bool IsWritable(int socket) const noexcept;

private:
  void Add(int socket, short events, std::size_t& count);

  std::vector<pollfd> sockets_;
  std::unordered_map<int, std::size_t> positions_;
  std::size_t readCount_ = 0;
  std::size_t writeCount_ = 0;
};

// Waits up to the time-out for one socket; true when it became ready.
bool WaitReadable(int socket, std::int64_t timeoutMicroseconds);
bool WaitWritable(int socket, std::int64_t timeoutMicroseconds);

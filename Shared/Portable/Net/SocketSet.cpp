#include "Shared/Portable/Net/SocketSet.h"

#include "Shared/Portable/Net/SocketCalls.h"

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

constexpr short ReadEvents = POLLIN | POLLHUP | POLLERR | POLLNVAL;
constexpr short WriteEvents = POLLOUT | POLLHUP | POLLERR | POLLNVAL;

// Rounded up, so that a short time-out never becomes a busy poll.
int TimeoutMilliseconds(std::int64_t microseconds) noexcept {
  if (microseconds < 0) return -1;
  return static_cast<int>((microseconds + 999) / 1000);
}

bool WaitFor(int socket, short events, std::int64_t timeoutMicroseconds) {
  ::pollfd entry{socket, events, 0};
  const int result = ::poll(&entry, 1, TimeoutMilliseconds(timeoutMicroseconds));
  if (result < 0) ThrowSocketError(errno);
  return result > 0;
}

}  // namespace

SocketSet::SocketSet() = default;
SocketSet::~SocketSet() = default;

void SocketSet::Clear() noexcept {
  sockets_.clear();
  positions_.clear();
  readCount_ = 0;
  writeCount_ = 0;
}

void SocketSet::AddRead(int socket) { Add(socket, POLLIN, readCount_); }

void SocketSet::AddWrite(int socket) { Add(socket, POLLOUT, writeCount_); }

void SocketSet::Add(int socket, short events, std::size_t& count) {
  if (socket < 0) return;
  const auto found = positions_.find(socket);
  if (found != positions_.end() && (sockets_[found->second].events & events) != 0) return;
  if (count >= Capacity) return;
  ++count;
  if (found != positions_.end()) {
    sockets_[found->second].events |= events;
    return;
  }
  positions_.emplace(socket, sockets_.size());
  sockets_.push_back(::pollfd{socket, events, 0});
}

std::size_t SocketSet::Select(std::int64_t timeoutMicroseconds) {
  if (sockets_.empty()) {
    if (timeoutMicroseconds > 0) std::this_thread::sleep_for(std::chrono::microseconds(timeoutMicroseconds));
    return 0;
  }
  for (::pollfd& entry : sockets_) entry.revents = 0;
  const int ready = ::poll(sockets_.data(), sockets_.size(), TimeoutMilliseconds(timeoutMicroseconds));
  if (ready < 0) ThrowSocketError(errno);
  return static_cast<std::size_t>(ready);
}

bool SocketSet::IsReadable(int socket) const noexcept {
  const auto found = positions_.find(socket);
  if (found == positions_.end()) return false;
  const ::pollfd& entry = sockets_[found->second];
  return (entry.events & POLLIN) != 0 && (entry.revents & ReadEvents) != 0;
}

bool SocketSet::IsWritable(int socket) const noexcept {
  const auto found = positions_.find(socket);
  if (found == positions_.end()) return false;
  const ::pollfd& entry = sockets_[found->second];
  return (entry.events & POLLOUT) != 0 && (entry.revents & WriteEvents) != 0;
}

bool WaitReadable(int socket, std::int64_t timeoutMicroseconds) { return WaitFor(socket, POLLIN, timeoutMicroseconds); }

bool WaitWritable(int socket, std::int64_t timeoutMicroseconds) {
  return WaitFor(socket, POLLOUT, timeoutMicroseconds);
}

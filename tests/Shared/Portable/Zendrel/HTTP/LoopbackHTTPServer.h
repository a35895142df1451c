// A scripted HTTP server on 127.0.0.1 for client tests: a thread that accepts
// connections on a port of the system's choosing, reads whole requests (head
// and Content-Length body) and answers the n-th request with the n-th scripted
// reply. A reply can close its connection, and can stream its body in pieces,
// reading the client's back channel after each piece. Requests beyond the
// script get a 500.
#pragma once

#include "tests/Support/LoopbackEndpoint.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct ScriptedReply {
  ScriptedReply() = default;
  ScriptedReply(std::string replyBytes, bool closeAfter = false) : bytes(std::move(replyBytes)), close(closeAfter) {}

  std::string bytes;  // head and body as sent
  bool close = false;
  // Sent after `bytes`, one at a time; after each the server reads the
  // client's back channel until its reports cover all body bytes sent.
  std::vector<std::string> pieces;
  std::size_t bodyBytesInBytes = 0;  // body bytes already inside `bytes`
  // Accept the request and never answer it.
  bool silent = false;
};

struct ReceivedRequest {
  std::string head;
  std::string body;
};

class LoopbackHTTPServer {
public:
  LoopbackHTTPServer() {
    listener_ = ListenOnLoopback(port_);
    if (pipe(stopPipe_) != 0) throw std::runtime_error("cannot make a pipe");
  }

  ~LoopbackHTTPServer() {
    Stop();
    for (auto& connection : connections_) close(connection.fd);
    close(listener_);
    close(stopPipe_[0]);
    close(stopPipe_[1]);
  }

  std::uint16_t Port() const { return port_; }
  std::string URL(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Starts serving; the script must be complete before.
  void Serve(std::vector<ScriptedReply> script) {
    script_ = std::move(script);
    thread_ = std::thread([this] { Run(); });
  }

  // Finishes the reply being sent (a streamed one reads the client's last
  // reports first) and stops serving.
  void Stop() {
    if (!thread_.joinable()) return;
    const char stop = 1;
    (void)!write(stopPipe_[1], &stop, 1);
    thread_.join();
  }

  std::vector<ReceivedRequest> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // The back-channel bytes read while streaming pieces.
  std::string BackChannel() {
    std::lock_guard lock(mutex_);
    return backChannel_;
  }
  int Connections() {
    std::lock_guard lock(mutex_);
    return accepted_;
  }

private:
  struct Connection {
    int fd;
    std::string input;
    bool silent = false;
  };

  static std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }

  static std::size_t ContentLength(const std::string& head) {
    const std::string lower = Lower(head);
    const auto at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos) return 0;
    return std::stoul(lower.substr(at + 17));
  }

  static void SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  static bool ReceiveExactly(int fd, std::string& out, std::size_t count) {
    char buffer[64];
    while (count > 0) {
      const ssize_t n = recv(fd, buffer, std::min(count, sizeof buffer), 0);
      if (n <= 0) return false;
      out.append(buffer, static_cast<std::size_t>(n));
      count -= static_cast<std::size_t>(n);
    }
    return true;
  }

  static std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
  }

  // Streams the pieces, reading the back channel after each one.
  void StreamPieces(int fd, const ScriptedReply& reply) {
    std::string channel;
    if (!ReceiveExactly(fd, channel, 1)) return;
    std::uint64_t reported = 0;
    std::uint64_t sent = reply.bodyBytesInBytes;
    auto readReports = [&] {
      while (reported < sent) {
        const std::size_t at = channel.size();
        if (!ReceiveExactly(fd, channel, 8)) return false;
        reported += BigEndian32(channel, at);
      }
      return true;
    };
    if (!readReports()) return;
    for (const auto& piece : reply.pieces) {
      SendAll(fd, piece);
      sent += piece.size();
      if (!readReports()) break;
    }
    std::lock_guard lock(mutex_);
    backChannel_ += channel;
  }

  // Answers every complete request in the connection's input; false when the
  // connection is to be closed.
  bool Answer(Connection& connection) {
    for (;;) {
      const auto headEnd = connection.input.find("\r\n\r\n");
      if (headEnd == std::string::npos) return true;
      const std::string head = connection.input.substr(0, headEnd + 4);
      const std::size_t bodyLength = ContentLength(head);
      if (connection.input.size() < head.size() + bodyLength) return true;
      ReceivedRequest request{head, connection.input.substr(head.size(), bodyLength)};
      connection.input.erase(0, head.size() + bodyLength);
      std::size_t index;
      {
        std::lock_guard lock(mutex_);
        index = requests_.size();
        requests_.push_back(std::move(request));
      }
      if (index >= script_.size()) {
        SendAll(connection.fd, "HTTP/1.1 500 Unscripted\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return false;
      }
      const ScriptedReply& reply = script_[index];
      if (reply.silent) {
        connection.silent = true;
        return true;
      }
      SendAll(connection.fd, reply.bytes);
      if (!reply.pieces.empty()) StreamPieces(connection.fd, reply);
      if (reply.close) return false;
    }
  }

  void Run() {
    for (;;) {
      std::vector<pollfd> fds{{stopPipe_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
      for (const auto& connection : connections_) fds.push_back({connection.fd, POLLIN, 0});
      if (poll(fds.data(), fds.size(), -1) < 0) return;
      if (fds[0].revents) return;
      if (fds[1].revents & POLLIN) {
        const int fd = accept(listener_, nullptr, nullptr);
        if (fd >= 0) {
          connections_.push_back({fd, {}});
          std::lock_guard lock(mutex_);
          ++accepted_;
        }
      }
      for (std::size_t i = 2; i < fds.size(); ++i) {
        if (!fds[i].revents) continue;
        auto connection = std::find_if(connections_.begin(), connections_.end(),
                                       [&](const Connection& c) { return c.fd == fds[i].fd; });
        char buffer[65536];
        const ssize_t n = recv(connection->fd, buffer, sizeof buffer, 0);
        bool keep = n > 0;
        if (keep && !connection->silent) {
          connection->input.append(buffer, static_cast<std::size_t>(n));
          keep = Answer(*connection);
        }
        if (!keep) {
          close(connection->fd);
          connections_.erase(connection);
        }
      }
    }
  }

  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  std::vector<ScriptedReply> script_;
  std::vector<Connection> connections_;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<ReceivedRequest> requests_;
  std::string backChannel_;
  int accepted_ = 0;
};

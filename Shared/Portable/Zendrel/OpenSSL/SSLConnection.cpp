#include "Shared/Portable/Zendrel/OpenSSL/SSLConnection.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Net/SocketCalls.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>

namespace {

// Since OpenSSL 3 a peer that closes the socket without a close_notify alert
// is reported as a protocol error with this reason; before, as a failed
// system call with nothing queued and errno 0.
bool IsUnexpectedEOF(unsigned long code) noexcept {
  return OpenSSLErrorLibrary(code) == ERR_LIB_SSL && OpenSSLErrorReason(code) == SSL_R_UNEXPECTED_EOF_WHILE_READING;
}

// The library writes to the socket with write(), even while reading (a fatal
// alert to a peer that has gone), and a write to a closed connection raises
// SIGPIPE, which would end the process. Blocks it for one library call on
// this thread and takes back the signal that call caused, leaving one that
// was pending before.
class PipeSignalBlock {
public:
  PipeSignalBlock() noexcept {
    sigemptyset(&pipeSignal_);
    sigaddset(&pipeSignal_, SIGPIPE);
    pendingBefore_ = IsPending();
    pthread_sigmask(SIG_BLOCK, &pipeSignal_, &previousMask_);
  }
  PipeSignalBlock(const PipeSignalBlock&) = delete;
  PipeSignalBlock& operator=(const PipeSignalBlock&) = delete;
  ~PipeSignalBlock() {
    if (!pendingBefore_ && IsPending()) {
      const timespec noWait{};
      while (sigtimedwait(&pipeSignal_, nullptr, &noWait) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
  }

private:
  static bool IsPending() noexcept {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
  }

  sigset_t pipeSignal_;
  sigset_t previousMask_;
  bool pendingBefore_ = false;
};

// Makes one library call on the connection with the error queue cleared and
// SIGPIPE held back; `systemError` receives errno as the call left it.
template <class Call>
int CallLibrary(Call call, int& systemError) {
  Crypto::ERR_clear_error();
  const PipeSignalBlock block;
  errno = 0;
  const int result = call();
  systemError = errno;
  return result;
}

// Returns the library's error class (0, 2 or 3) when the call may simply be
// made again, and throws otherwise. `systemError` is errno right after the call.
template <class Failure>
int CheckResult(ssl_st* ssl, int result, int systemError) {
  const int error = SSL_get_error(ssl, result);
  switch (error) {
    case SSL_ERROR_NONE:
    case SSL_ERROR_WANT_READ:
    case SSL_ERROR_WANT_WRITE:
      return error;
    case SSL_ERROR_ZERO_RETURN:
      Crypto::ERR_clear_error();
      throw SocketClosedError();
    case SSL_ERROR_SYSCALL:
      if (Crypto::ERR_peek_error() != 0) break;
      if (systemError == 0) throw SocketClosedError();
      ThrowSocketError(systemError);
    case SSL_ERROR_SSL:
      if (!IsUnexpectedEOF(Crypto::ERR_peek_error())) break;
      // The reason is answered by the class; it must not linger in the queue.
      Crypto::ERR_clear_error();
      throw SocketClosedError();
    default:
      break;
  }
  throw Failure();
}

int ChunkLength(std::size_t length) noexcept { return static_cast<int>(std::min<std::size_t>(length, INT_MAX)); }

}  // namespace

void SSLConnection::Free::operator()(ssl_st* ssl) const noexcept { SSL_free(ssl); }

SSLConnection::SSLConnection() noexcept = default;
SSLConnection::SSLConnection(SSLConnection&&) noexcept = default;
SSLConnection& SSLConnection::operator=(SSLConnection&&) noexcept = default;
SSLConnection::~SSLConnection() = default;

void SSLConnection::Create(ssl_ctx_st* context) {
  RequireOpenSSLInitialized();
  ssl_st* ssl = SSL_new(context);
  if (ssl == nullptr) throw SSL_new_Failed();
  ssl_.reset(ssl);
}

ssl_st* SSLConnection::Connection() const {
  ORV_REQUIRE(ssl_ != nullptr);
  return ssl_.get();
}

void SSLConnection::SetSocket(int socket) {
  if (SSL_set_fd(Connection(), socket) == 0) throw SSL_set_fd_Failed();
}

int SSLConnection::Accept() {
  ssl_st* ssl = Connection();
  int systemError = 0;
  const int result = CallLibrary([ssl] { return SSL_accept(ssl); }, systemError);
  return CheckResult<SSL_accept_Failed>(ssl, result, systemError);
}

std::size_t SSLConnection::Read(MutableData& range) {
  // The library reports a read of nothing as a failed system call.
  if (range.Empty()) return 0;
  ssl_st* ssl = Connection();
  int systemError = 0;
  const int result =
      CallLibrary([ssl, &range] { return SSL_read(ssl, range.begin, ChunkLength(range.Length())); }, systemError);
  CheckResult<SSL_read_Failed>(ssl, result, systemError);
  const std::size_t count = result > 0 ? static_cast<std::size_t>(result) : 0;
  range.begin += count;
  return count;
}

std::size_t SSLConnection::Write(ConstData& range) {
  if (range.Empty()) return 0;
  ssl_st* ssl = Connection();
  int systemError = 0;
  const int result =
      CallLibrary([ssl, &range] { return SSL_write(ssl, range.begin, ChunkLength(range.Length())); }, systemError);
  CheckResult<SSL_write_Failed>(ssl, result, systemError);
  const std::size_t count = result > 0 ? static_cast<std::size_t>(result) : 0;
  range.begin += count;
  return count;
}

void SSLConnection::Shutdown() noexcept {
  if (ssl_ == nullptr) return;
  ssl_st* const ssl = ssl_.get();
  try {
    int systemError = 0;
    CallLibrary([ssl] { return SSL_shutdown(ssl); }, systemError);
    Crypto::ERR_clear_error();
  } catch (...) {
  }
}
